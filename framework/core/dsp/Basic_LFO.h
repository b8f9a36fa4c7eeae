#pragma once

namespace korvane
{

class Wavetables;

/** A table-lookup LFO: a phase over the 65,536 points of a table cycle, a period in
    seconds (or beats when synced to tempo), a cubic fade-in over a delay time, and a
    one-pole smoothing of the output.

    Waveforms: 0 sine, 1 square, 2 sample-and-hold stepping through the pink noise table
    once per cycle; any other value is silence. A table the set has not built is never
    read: sine and square fall back to the same values computed from the phase, the
    sample-and-hold to 0.

    Audio thread only; nothing here allocates or locks. The table set must outlive the LFO.
*/
class Basic_LFO
{
public:
    static constexpr int tableSize = 65536;

    explicit Basic_LFO (Wavetables& tables) noexcept;
    virtual ~Basic_LFO();

    Basic_LFO (const Basic_LFO&) = delete;
    Basic_LFO& operator= (const Basic_LFO&) = delete;

    virtual void reset() noexcept;
    virtual void setSampleRate (float newSampleRate) noexcept;
    virtual void setTempo (float bpm) noexcept;
    virtual void setRate (float period) noexcept;
    virtual void setDelay (float time) noexcept;
    virtual void setSync (bool shouldSync) noexcept;
    virtual void setWaveform (int newWaveform) noexcept;
    virtual float getNextSample() noexcept;
    virtual void resetPhase() noexcept;
    virtual void resetFade() noexcept;

protected:
    /** Steps through the pink noise table, one entry each time a new value is asked for. */
    struct HoldSource
    {
        Wavetables* wavetables = nullptr;
        const float* table = nullptr;
        float heldValue = 0.0f;
        bool newValue = false;
        int index = 0;

        /** The held value, first moving to the next table entry if a new one is due. */
        float getValue() noexcept;
    };

    /** Samples per second, or per beat when synced. */
    float samplesPerUnit() const noexcept;

    Wavetables* wavetables;
    float output = 0.0f;
    float smoothing = 0.125f;
    float* outputBlock = nullptr;
    const float* sineTable = nullptr;
    const float* squareTable = nullptr;
    const float* noiseTable = nullptr;
    float sampleRate = 0.0f;
    float tempo = 120.0f;
    float cycleLength = 0.0f;
    float rate = 0.0f;
    float fadeLength = 0.0f;
    float delay = 0.0f;
    bool sync = false;
    int waveform = 0;
    float phaseStep = 0.0f;
    float fadeStep = 0.0f;
    float phase = 0.0f;
    float fadePhase = 0.0f;
    HoldSource holdSource;
};

} // namespace korvane
