#pragma once

#include "tarnex/effects/Tdf2Sections.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace Tarnex
{

/** One emphasis band of the distortion: a shelf before the shaper (pre) and its opposite
    after it (post), per channel. Gains (dB) and frequencies glide linearly to new targets
    within a tenth of a millisecond; while they move, the coefficients are rebuilt for every
    sample. The filters are designed at the design rate, not at the rate they run at.

    Built on the message thread; everything else runs on the audio thread (prepare with audio
    stopped) and allocates nothing.
*/
class KV_ShelfEmphasis
{
public:
    enum class Type
    {
        lowShelf,
        highShelf
    };

    static constexpr float q = 0.70710677f;
    static constexpr int numChannels = 2;

    /** Gives every filter its coefficient storage; message thread. */
    explicit KV_ShelfEmphasis (Type shelfType);

    /** Smoothing length floor(sampleRate x 0.0001) samples; the values jump to their
        targets and the filter states are cleared. */
    void prepare (double sampleRate, double designRate);

    /** Re-designs the filters for another design rate, keeping values and states. */
    void setDesignRate (double designRate) noexcept;

    void setPre (float gainDb, float frequency) noexcept;
    void setPost (float gainDb, float frequency) noexcept;

    /** Pre filters over n samples of each given channel, in place. */
    void processPre (float* const* channels, int channelCount, int n) noexcept;
    void processPost (float* const* channels, int channelCount, int n) noexcept;

    float getPreGain() const noexcept       { return pre.gain.getTargetValue(); }
    float getPostGain() const noexcept      { return post.gain.getTargetValue(); }
    float getPreFrequency() const noexcept  { return pre.frequency.getTargetValue(); }
    float getPostFrequency() const noexcept { return post.frequency.getTargetValue(); }

    /** True while a gain or frequency still glides (its filters are then redesigned per sample). */
    bool isSmoothing() const noexcept
    {
        return pre.gain.isSmoothing() || pre.frequency.isSmoothing() || post.gain.isSmoothing()
               || post.frequency.isSmoothing();
    }

    /** A channel's filters, for a caller that runs them inside its own loop while nothing glides
        (snapping their states after each block as processPre and processPost do). */
    KV_Biquad& getPreFilter (int channel) noexcept  { return pre.filters[static_cast<size_t> (channel)]; }
    KV_Biquad& getPostFilter (int channel) noexcept { return post.filters[static_cast<size_t> (channel)]; }

    /** The response of the current pre (or post) filter at a frequency, as a magnitude. */
    double getMagnitude (bool pre, double frequency) const noexcept;

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    struct Side
    {
        Smoothed gain, frequency;
        juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
        std::array<KV_Biquad, numChannels> filters;
        bool inverse = false;
    };

    void design (Side& side, float gainDb, float frequency) noexcept;
    void process (Side& side, float* const* channels, int channelCount, int n) noexcept;

    Type type;
    double rate = 44100.0;
    double designRate = 44100.0;
    Side pre, post;
};

} // namespace Tarnex
