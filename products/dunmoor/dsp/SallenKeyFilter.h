#pragma once

#include "core/dsp/OnePoles.h"
#include "dunmoor/dsp/ParameterSmoother.h"

namespace Dunmoor::DSP
{

/** A zero-delay-feedback two-pole low-pass of Sallen-Key form: two trapezoidal one-pole
    low-passes in the forward path and a one-pole high-pass in the feedback path, with the
    feedback factor k setting the resonance.

    Cutoff and resonance are parameters from 0 to 1 that glide (25 ms) through smoothers;
    updateCoefficients() advances the glides and turns them into a cutoff in Hz and a factor
    k, recomputing the coefficients only when either changed. The sections of the voice
    filter (Filter_12::Pole, Filter_24::Pole) provide their own cutoff and resonance laws.
    No allocation; audio thread after construction.
*/
class SallenKeyFilter
{
public:
    /** Highest cutoff used, as a fraction of the sample rate: keeps the pre-warped gain well
        below its pole at half the sample rate, at every rate. */
    static constexpr float maxCutoffRatio = 0.45f;
    /** Lowest cutoff used, in Hz: keeps the integrator gain positive. */
    static constexpr float minUsableCutoff = 1.0f;

    SallenKeyFilter (float minimumCutoff = 20.0f, float maximumCutoff = 20000.0f,
                     float minimumResonance = 0.707f, float maximumResonance = 1.99f) noexcept;
    virtual ~SallenKeyFilter() = default;

    /** Re-derives both glides for the rate (25 ms) and the coefficients for the cutoff in use. */
    virtual void setSampleRate (float newSampleRate) noexcept;

    /** Starts the cutoff glide towards x (0 to 1). */
    virtual void setCutoff (float x) noexcept;

    /** Starts the resonance glide towards x (0 to 1). */
    virtual void setResonance (float x) noexcept;

    /** One sample through the filter. */
    virtual float processSample (float x) noexcept;

    /** processSample's arithmetic, inline and without the virtual call, for per-sample loops
        that know the filter's type. */
    float filterSample (float x) noexcept
    {
        // Both feedback terms come from the states as they stand at the start of the sample.
        const float f2 = beta2 * lowPassSection2.state;
        const float f1 = beta1 * highPassSection.state;

        lowPassSection1.process (x);
        const float u = alpha0 * (lowPassSection1.blend + f2 + f1);
        lowPassSection2.process (u);
        highPassSection.process (k * lowPassSection2.lowPass);

        return k != 0.0f ? inverseK * (k * lowPassSection2.blend) : lowPassSection2.blend;
    }

    /** Advances both glides by numSamples and derives cutoff and feedback factor from them:
        a plain exponential cutoff from minCutoff to maxCutoff and a linear factor from
        minResonance to maxResonance. */
    virtual void updateCoefficients (int numSamples) noexcept;

    /** g, G, alpha0, beta1 and beta2 from fc, k and the sample rate. */
    virtual void calculateCoefficients() noexcept;

    /** Ends both glides on their targets. */
    void snapToTarget() noexcept;

    /** Clears the three integrator states. */
    void resetState() noexcept;

    /** Sets integrator states that decayed below audibility to exactly 0, so that silence
        after a sound does not run into denormal numbers. */
    void flushTinyStates() noexcept;

    float getCutoff() const noexcept                 { return fc; }
    float getFeedback() const noexcept               { return k; }
    float getG() const noexcept                      { return G; }
    float getSampleRate() const noexcept             { return sampleRate; }
    const ParameterSmoother& getCutoffSmoother() const noexcept    { return cutoffSmoother; }
    const ParameterSmoother& getResonanceSmoother() const noexcept { return resonanceSmoother; }
    /** How often the coefficients have been computed (for tests and diagnostics). */
    int getCoefficientUpdates() const noexcept       { return coefficientUpdates; }

    /** One trapezoidal one-pole of the filter; only `state` carries from sample to sample. */
    using OnePole = korvane::dsp::TrapezoidalOnePole;

    /** What filterSample() reads besides the states (the three one-poles share G). */
    struct SampleCoefficients
    {
        float G, alpha0, beta1, beta2, k, inverseK;
    };

    SampleCoefficients getSampleCoefficients() const noexcept { return { G, alpha0, beta1, beta2, k, inverseK }; }

    /** The one-poles in the order high-pass, low-pass 1, low-pass 2, for loops that run
        several filters side by side and load and store their states. */
    OnePole& getOnePole (int index) noexcept
    {
        return index == 0 ? highPassSection : (index == 1 ? lowPassSection1 : lowPassSection2);
    }

    const OnePole& getOnePole (int index) const noexcept
    {
        return index == 0 ? highPassSection : (index == 1 ? lowPassSection1 : lowPassSection2);
    }

protected:
    /** Sets fc and k and recomputes the coefficients when either differs from the last ones. */
    void applyCutoffAndFeedback (float newCutoff, float newFeedback) noexcept;

    float sampleRate = 0.0f;
    float minCutoff, maxCutoff;
    float minResonance, maxResonance;
    ParameterSmoother cutoffSmoother;
    ParameterSmoother resonanceSmoother;
    float g = 0.0f;
    float G = 0.0f;
    float alpha0 = 0.0f;
    float beta2 = 0.0f;
    float beta1 = 0.0f;
    float k = 0.0f;
    float inverseK = 0.0f;
    float fc = 0.0f;
    float lastFc = 0.0f;
    float lastK = 0.0f;
    OnePole highPassSection;
    OnePole lowPassSection1;
    OnePole lowPassSection2;
    /** The sections' resonance-dependent output gain, derived with the coefficients' inputs
        once per update rather than per sample. */
    float outputGain = 1.0f;
    int coefficientUpdates = 0;
};

} // namespace Dunmoor::DSP
