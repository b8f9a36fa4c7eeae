#pragma once

#include <array>

namespace Dunmoor::DSP
{

/** A sine oscillator read from a 2048-point table with linear interpolation; it sweeps the
    reverb's line lengths. */
class TableLfo
{
public:
    static constexpr int tableSize = 2048;

    TableLfo();

    void setSampleRate (float sampleRate) noexcept { stepPerHz = 1.0f / sampleRate; }

    /** Writes numSamples values of a unit-amplitude sine at hz. */
    void process (float hz, float* out, int numSamples) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    float phase = 0.0f;
    float stepPerHz = 1.0f / 44100.0f;
    std::array<float, tableSize> sineTable {};
    float indexScale;
};

} // namespace Dunmoor::DSP
