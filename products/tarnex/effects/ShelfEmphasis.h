#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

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

    /** The response of the current pre (or post) filter at a frequency, as a magnitude. */
    double getMagnitude (bool pre, double frequency) const noexcept;

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Filter = juce::dsp::IIR::Filter<float>;

    struct Side
    {
        Smoothed gain, frequency;
        std::array<Filter, numChannels> filters;
        bool inverse = false;
    };

    void design (Side& side, float gainDb, float frequency) noexcept;
    void process (Side& side, float* const* channels, int channelCount, int n) noexcept;

    Type type;
    double rate = 44100.0;
    double designRate = 44100.0;
    Side pre, post;
};
