#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace korvane::dsp
{

/** Where a phase in [0, 1) reads the table: two neighbouring points and the blend between them. */
struct TablePoint
{
    std::size_t index;
    std::size_t next;
    float fraction;
};

/** A free-running sine read from a 2048-point table with linear interpolation: the reverbs'
    line-length sweep. The phase wraps into [0, 1) and is never reset. Each product keeps its
    own rule for building the table (`Real`, the precision the sines are taken in) and for
    turning a phase into a table point (`Locate`). No allocation; audio thread after
    construction.
*/
template <typename Real, typename Locate>
class TableLfo
{
public:
    static constexpr int tableSize = 2048;

    TableLfo()
    {
        constexpr Real twoPi = static_cast<Real> (6.283185307179586476925);

        for (int k = 0; k < tableSize; ++k)
            table[static_cast<std::size_t> (k)] = static_cast<float> (std::sin (twoPi * static_cast<Real> (k) / static_cast<Real> (tableSize)));
    }

    void setSampleRate (float sampleRate) noexcept { phasePerHz = 1.0f / sampleRate; }

    /** Writes numSamples values of a unit sine at hz. */
    void process (float hz, float* out, int numSamples) noexcept
    {
        run (hz, out, numSamples, [] (float v) noexcept { return v; });
    }

    /** Writes numSamples values of a sine at hz, each scaled by `scale`. */
    void process (float hz, float scale, float* out, int numSamples) noexcept
    {
        run (hz, out, numSamples, [scale] (float v) noexcept { return v * scale; });
    }

    float getPhase() const noexcept { return phase; }

private:
    template <typename Shape>
    void run (float hz, float* out, int numSamples, Shape shape) noexcept
    {
        const float increment = hz * phasePerHz;

        for (int i = 0; i < numSamples; ++i)
        {
            const TablePoint point = Locate::at (phase);
            const float a = table[point.index];
            out[i] = shape (a + (table[point.next] - a) * point.fraction);

            phase += increment;

            if (phase >= 1.0f)
                phase -= 1.0f;
            else if (phase < 0.0f)
                phase += 1.0f;
        }
    }

    std::array<float, tableSize> table {};
    float phase = 0.0f;
    float phasePerHz = 1.0f / 44100.0f;
};

} // namespace korvane::dsp
