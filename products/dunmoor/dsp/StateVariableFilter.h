#pragma once

namespace Dunmoor::DSP
{

/** A zero-delay-feedback (trapezoidal) state-variable filter in double precision, run in
    place over an audio block; its high-pass output replaces the signal. The cutoff follows
    20 + 7480 x^4 Hz; key tracking moves it towards a note-dependent multiple of itself,
    limited to 20..7500 Hz. No allocation; audio thread after construction.
*/
class StateVariableFilter
{
public:
    StateVariableFilter() noexcept = default;

    void setSampleRate (double newSampleRate) noexcept;

    /** x from 0 to 1: cutoff = 20 + 7480 x^4 Hz. */
    void setFrequency (float x) noexcept;

    /** x from 0 to 1: Q = 0.707 + 9.293 x, limited to 0.707..10. */
    void setResonance (float x) noexcept;

    /** With amount > 0 the key factor is 2^((note - 36) / 12 + 1), else 1. */
    void setKeyTracking (int newNote, float amount) noexcept;

    /** Filters numSamples samples of the audio block in place. */
    void process (int numSamples) noexcept;

    /** One sample; returns the high-pass output. */
    float processSample (float x) noexcept;

    /** Clears the integrator states. */
    void reset() noexcept;

    /** The cutoff in Hz after key tracking. */
    double getEffectiveCutoff() const noexcept;

    float* audio = nullptr;

    double getSampleRate() const noexcept   { return sampleRate; }
    double getCutoff() const noexcept       { return cutoff; }
    double getQ() const noexcept            { return q; }
    float getKeyFactor() const noexcept     { return keyFactor; }
    float getKeyTracking() const noexcept   { return keyTracking; }
    int getNote() const noexcept            { return note; }
    float getLowPass() const noexcept       { return lowPass; }
    float getBandPass() const noexcept      { return bandPass; }
    float getHighPass() const noexcept      { return highPass; }

private:
    void updateCoefficients() noexcept;
    float filterSample (float x) noexcept;

    double sampleRate = 0.0;
    double halfSampleRate = 0.0;
    double frequencyParameter = 1.0;
    double cutoff = 0.0;
    double q = 0.707;
    double d = 0.0, g = 0.0, twoRPlusG = 0.0, r = 0.0;
    double s1 = 0.0, s2 = 0.0;
    float lowPass = 0.0f, highPass = 0.0f, bandPass = 0.0f;
    float keyFactor = 1.0f;
    float keyTracking = 0.0f;
    int note = 0;
    double minCutoff = 20.0;
    double maxTrackedCutoff = 7500.0;
    double cutoffRange = 7480.0;
    float minQ = 0.707f, maxQ = 10.0f, qRange = 9.293f;
};

} // namespace Dunmoor::DSP
