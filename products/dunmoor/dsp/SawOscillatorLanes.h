#pragma once

#include <cstddef>

namespace Dunmoor::DSP
{

/** Up to sixteen voices' three saw oscillators (1, 2, sub) at steady pitch, run side by
    side: one lane per voice, four lanes per SSE2 register (korvane::dsp::FloatLanes).

    Each lane repeats the oscillator stage's scalar arithmetic for a steady saw without sync,
    operation for operation: the PolyBLEP-corrected value -((2t - 1) - blep (t, dt)) scaled by
    the output gain, then the phase moved on by dt and wrapped. The output is therefore bit for
    bit the stage's own.

    Use per run: begin(), then addLane() and setOscillator() for each voice's three
    oscillators, run(), then each voice takes its outputs, phases and last values back.

    Fixed storage, no allocation; the thread that renders the voices.
*/
class SawOscillatorLanes final
{
public:
    static constexpr int maxLanes = 16;
    static constexpr int numOscillators = 3;
    /** Samples per run. */
    static constexpr int capacity = 64;

    /** What one oscillator starts a run with and ends it with. */
    struct Oscillator
    {
        float phase = 0.0f;
        float dt = 0.0f;          // phase step per sample
        float gain = 0.0f;
        float sawValue = 0.0f;    // the last value computed
    };

    /** Starts a run of numSamples (1 to capacity); no lane is taken yet. */
    void begin (int numSamples) noexcept;

    /** Takes the next lane; -1 when all are taken. Set its three oscillators before run(). */
    int addLane() noexcept;

    void setOscillator (int lane, int index, const Oscillator& oscillator) noexcept;
    Oscillator getOscillator (int lane, int index) const noexcept;

    void run() noexcept;

    /** The lane's numSamples output samples of one oscillator. */
    void getOutput (int lane, int index, float* output) const noexcept;

    int getNumLanes() const noexcept   { return numLanes; }
    int getNumSamples() const noexcept { return numSamples; }

    /** Bytes of the sample blocks (not the lanes' state). */
    std::size_t getBufferBytes() const noexcept { return sizeof (outputs) + sizeof (rows); }

private:
    struct alignas (16) State
    {
        float phase[maxLanes], dt[maxLanes], gain[maxLanes], sawValue[maxLanes];
    };

    template <int numRegisters>
    void runWith() noexcept;

    int numSamples = 0;
    int numLanes = 0;
    State states[numOscillators] {};
    alignas (16) float outputs[numOscillators][capacity][maxLanes] {};
    alignas (16) float rows[numOscillators][maxLanes][capacity] {};   // the outputs, one row per lane
};

} // namespace Dunmoor::DSP
