#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/dsp/LinearSlew.h"
#include "tarnex/effects/Arctan.h"
#include "tarnex/effects/EffectStage.h"
#include "tarnex/effects/ShelfEmphasis.h"
#include "tarnex/effects/SvfOversampler.h"
#include "tarnex/effects/Tdf2Sections.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

namespace Tarnex
{

/** The first global effect: oversampling (4, 8 or 16 times), a low and a high shelf
    emphasis, a driven arctangent shaper with antiderivative anti-aliasing, the opposite
    shelves, a tone low-pass and decimation.

    The emphasis and tone filters are voiced at the host rate for four-times oversampling;
    at a higher factor they are designed at the proportionally higher rate, so that the sound
    does not move with the factor. Built on the message thread, where every buffer is sized.
    process and the value callbacks run on the audio thread and allocate nothing; a factor
    set from any thread takes effect at the start of the next sub-block. Silence and "off"
    pass bit for bit.
*/
class KV_DistortionStage final : public Tarnex_XModdedProcessor,
                                 public Tarnex::EffectStage
{
public:
    static constexpr int numChannels = 2;
    static constexpr int oversampledCapacity = 65536;   // per channel
    static constexpr double gainSlewSeconds = 0.005;
    static constexpr float silenceThreshold = 1e-5f;
    static constexpr int fadeInLength = 32;

    KV_DistortionStage (juce::AudioProcessorValueTreeState& state, float sampleRate, korvane::ohm::mppi::TimeUnit& unit);
    ~KV_DistortionStage() override;

    /** The base rate, the oversampler, gain slew, emphasis and tone filters for the rate;
        every filter state and buffer cleared. Audio stopped. */
    void prepareToPlay (double sampleRate);

    void process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Accepts 4, 8 or 16; any other factor is ignored. Any thread. */
    void setOversamplingFactor (int factor) noexcept;
    int getOversamplingFactor() const noexcept { return oversampler[0].getFactor(); }

    /** The tone control 0..1: the high-shelf emphasis frequencies and gains and the tone
        low-pass (20 kHz above half of the tone range). */
    void setTone (float value) noexcept;

    /** True where a stereo block runs on wider vector units than the baseline's (AVX-512);
        the sound is the baseline's bit for bit. */
    static bool hasWidePath() noexcept;

    /** For tests and measurements: false runs the baseline loop whatever the processor offers. */
    void setWidePathAllowed (bool allowed) noexcept { widePathAllowed = allowed; }

    float getToneFrequency() const noexcept        { return toneFrequency; }
    const KV_ShelfEmphasis& getLowEmphasis() const noexcept  { return emphasis[0]; }
    const KV_ShelfEmphasis& getHighEmphasis() const noexcept { return emphasis[1]; }
    double getToneMagnitude (double frequency) const noexcept;

private:
    void applyFactor (int factor) noexcept;
    void designTone() noexcept;
    double designRate() const noexcept;
    void upsample (float* const* input, float* const* work, int channelCount, int n) noexcept;
    void downsample (float* const* work, float* const* output, int channelCount, int n) noexcept;
    void processPiece (float* const* channels, int channelCount, int n, int oversampledOffset, int oversampledTotal,
                       float g0, float g1) noexcept;
    /** Both channels: up-sampling with the pre shelves in one loop, the shaper, the post shelves
        and tone low-pass with down-sampling in another (x86 vector units). */
    void processStereo (float* const* channels, float* const* work, int n, int oversampledOffset,
                        int oversampledTotal, float g0, float g1) noexcept;
    /** processStereo's loops: on AVX-512, and on the baseline instruction set; both take
        the shelf sections and leave their states in them. */
    void runStereoWide (float* const* channels, int n, int oversampledOffset, int oversampledTotal, float g0, float g1,
                        std::array<KV_Biquad, 2>& preLow, std::array<KV_Biquad, 2>& preHigh,
                        std::array<KV_Biquad, 2>& postLow, std::array<KV_Biquad, 2>& postHigh) noexcept;
    void runStereoBaseline (float* const* channels, float* const* work, int n, int oversampledOffset,
                            int oversampledTotal, float g0, float g1, std::array<KV_Biquad, 2>& preLow,
                            std::array<KV_Biquad, 2>& preHigh, std::array<KV_Biquad, 2>& postLow,
                            std::array<KV_Biquad, 2>& postHigh) noexcept;
    void shape (float* const* work, int channelCount, int m, int oversampledOffset, int oversampledTotal, float g0,
                float g1) noexcept;
    template <size_t channelCount>
    void filterBeforeShaper (float* const* work, int m) noexcept;
    template <size_t channelCount>
    void filterAfterShaper (float* const* work, int m) noexcept;

    korvane::StaticParameter distState;
    Tarn_XModParameter gain, tone;

    KV_LinearSlew gainSlew;
    std::array<KV_SvfOversampler, numChannels> oversampler;
    std::array<KV_Arctan, numChannels> shaper;
    std::array<KV_ShelfEmphasis, 2> emphasis { KV_ShelfEmphasis (KV_ShelfEmphasis::Type::lowShelf),
                                               KV_ShelfEmphasis (KV_ShelfEmphasis::Type::highShelf) };
    juce::dsp::IIR::Coefficients<float>::Ptr toneCoefficients;
    std::array<KV_OnePole, numChannels> toneFilter;
    float toneFrequency = 20000.0f;

    std::array<std::vector<float>, numChannels> oversampled;
    std::atomic<int> requestedFactor { 4 };
    bool wasOn = false;
    bool widePathAllowed = true;
};

} // namespace Tarnex
