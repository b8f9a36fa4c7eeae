/*
 * Turns stored parameter numbers into step lengths, key roots, scale types and a usable tempo
 * through functions that keep no state, so the order of calls does not matter.
 */
#include "tarnex/sequencer/SequencerModes.h"

#include <array>
#include <cmath>

namespace Tarnex::Sequencing
{

namespace
{
// "1/48" is 0.083333, not 1/12: the step lengths of stored songs depend on it.
constexpr std::array<float, 14> rateBeats { 2.0f, 1.3333334f, 1.5f, 1.0f, 0.6666667f, 0.75f, 0.5f,
                                            0.33333334f, 0.375f, 0.25f, 0.16666667f, 0.125f, 0.083333f, 0.0625f };
} // namespace

float beatsPerStep (int rateIndex) noexcept
{
    if (rateIndex < 0 || rateIndex >= static_cast<int> (rateBeats.size()))
        return 0.0f;

    return rateBeats[static_cast<size_t> (rateIndex)];
}

int keyRootFor (int randomiseKey) noexcept
{
    // The remainder takes the sign of its left operand, so 0 gives -1 and not 11, while 1 gives 0
    // and 14 gives 1.
    return (randomiseKey - 1) % 12;
}

ScaleType scaleTypeFor (int randomiseKey) noexcept
{
    if (randomiseKey <= 13) return majorScale;
    if (randomiseKey <= 25) return harmonicMinorScale;
    if (randomiseKey <= 37) return melodicMinorScale;
    return naturalMinorScale;
}

int usableTempo (double bpm) noexcept
{
    // NaN fails both range comparisons, so only the finite test keeps it from the integer cast.
    if (! std::isfinite (bpm) || bpm < lowestTempo || bpm > highestTempo)
        return static_cast<int> (fallbackTempo);

    return static_cast<int> (bpm);
}

} // namespace Tarnex::Sequencing
