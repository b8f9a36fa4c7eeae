#pragma once

#include <array>

/** The reverb's line-length sweep: a sine read from a 2048-point table with linear
    interpolation, whose phase runs free (never reset). The table index spans 2047 points per
    cycle, which keeps the read of the next point inside the table. Audio thread. */
class KV_ReverbLfo
{
public:
    static constexpr int tableSize = 2048;

    KV_ReverbLfo();

    void setSampleRate (float sampleRate) noexcept { phasePerHz = 1.0f / sampleRate; }

    /** Writes numSamples values of a unit sine at hz, each scaled by `scale`. */
    void process (float hz, float scale, float* out, int numSamples) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    std::array<float, tableSize> table {};
    float phase = 0.0f;
    float phasePerHz = 1.0f / 44100.0f;
};
