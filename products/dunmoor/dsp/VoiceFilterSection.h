#pragma once

#include "core/parameters/ParameterMath.h"
#include "dunmoor/dsp/SallenKeyFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dunmoor::DSP
{

/** What the sections of the voice filter (Filter_12::Pole, Filter_24::Pole) share: the
    modulation inputs that the filter stage, the modulation stage and the voice write, their
    sum into a cutoff position, the 20 Hz x 1000^d cutoff law, the shape of the resonance law
    and the resonance-dependent output gain. Each section adds its own cutoff and bracket
    terms in updateCoefficients(). No allocation; audio thread after construction.
*/
class VoiceFilterSection : public SallenKeyFilter
{
public:
    /** The base filter's sample scaled by the section's output gain. */
    float processSample (float x) noexcept override;

    /** processSample inline, for the filter stage's per-sample loop. */
    float filterSectionSample (float x) noexcept { return outputGain * filterSample (x); }

    /** The gain filterSectionSample() applies, as of the last updateCoefficients(). */
    float getOutputGain() const noexcept { return outputGain; }

    /** Envelope 2 and LFO samples at the start of the current sub-block (may be null: 0). */
    const float* envelope = nullptr;
    const float* lfo = nullptr;
    float envelopeAmount = 0.0f;
    float lfoAmount = 0.0f;
    float modulationOffset = 0.0f;
    float cutoffScale = 1.0f;
    float resonanceScale = 1.0f;
    float envelopeScale = 1.0f;
    float lfoScale = 1.0f;

protected:
    /** The glided values and the modulation of one sub-block. */
    struct Inputs
    {
        float resonance;   // smoothed resonance value
        float envelope;    // envelope sample (0 without one)
        float position;    // cutoff position before clamping
    };

    /** Advances both glides by numSamples and sums the cutoff, the offset and the envelope
        and LFO terms into the cutoff position. */
    Inputs advanceInputs (int numSamples) noexcept
    {
        cutoffSmoother.advance (numSamples);
        resonanceSmoother.advance (numSamples);

        const float c = cutoffSmoother.getValue();
        const float r = resonanceSmoother.getValue();
        const float e = envelope != nullptr ? *envelope : 0.0f;
        const float l = lfo != nullptr ? *lfo : 0.0f;

        return { r, e, c * cutoffScale + modulationOffset + envelopeScale * envelopeAmount * e + lfoScale * lfoAmount * l };
    }

    /** 20 Hz x 1000^d, capped at 12 kHz. A settled filter asks for the same d sub-block
        after sub-block, so the last result is reused while d stays the same. */
    float cutoffFor (float d) noexcept
    {
        constexpr float ln1000 = 6.9077554f;
        constexpr float cutoffCap = 12000.0f;

        if (! cutoffRemembered || ! sameBits (d, rememberedPosition))
        {
            cutoffRemembered = true;
            rememberedPosition = d;
            rememberedCutoff = std::min (cutoffCap, 20.0f * korvane::fastExp (ln1000 * d));
        }

        return rememberedCutoff;
    }

    /** Feedback factor from the resonance and the section's bracket (the factor at full
        resonance), applied with the cutoff; then the output gain, which fades the section's
        full-resonance level drop in with the square root of the resonance. */
    void applySection (float cutoff, float resonance, float bracket, float fullResonanceGain) noexcept
    {
        const float feedback = minResonance + std::clamp (resonance * resonanceScale, 0.0f, 1.0f) * (bracket - minResonance);

        applyCutoffAndFeedback (cutoff, feedback);

        // (1 - sqrt r) y + sqrt r * g y: the full-resonance level drop, faded in by the resonance.
        if (! rootRemembered || ! sameBits (resonance, rememberedResonance))
        {
            rootRemembered = true;
            rememberedResonance = resonance;
            rememberedRoot = std::sqrt (std::max (0.0f, resonance));
        }

        const float root = rememberedRoot;
        outputGain = (1.0f - root) + root * fullResonanceGain;
    }

private:
    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return x == y;
    }

    // Last inputs and results of the two pure functions above.
    bool cutoffRemembered = false;
    bool rootRemembered = false;
    float rememberedPosition = 0.0f;
    float rememberedCutoff = 0.0f;
    float rememberedResonance = 0.0f;
    float rememberedRoot = 0.0f;
};

} // namespace Dunmoor::DSP
