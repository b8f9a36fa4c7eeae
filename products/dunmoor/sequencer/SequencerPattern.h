#pragma once

#include <array>

namespace Dunmoor
{

/** A copy of everything the MIDI export reads of the pattern, taken on the message thread so
    that rendering never touches state the audio thread is changing. */
struct SequencerPattern
{
    static constexpr int numSteps = 16;

    std::array<int, numSteps> notes {};        ///< MIDI notes, already scale-quantised; -1 rest
    std::array<float, numSteps> gates {};      ///< fraction of the step
    std::array<float, numSteps> velocities {}; ///< 0..1
    std::array<bool, numSteps> accents {};

    int loopStart = 0;            ///< first step, 0..15
    int loopEnd = numSteps;       ///< step after the last, 1..16
    int loopLength = numSteps;    ///< 1..16
    int playMode = 0;             ///< 0 Forwards, 1 Backwards, 2 Forwards/Backwards, 3 Random
    float rateBeats = 1.0f;       ///< quarter notes per step
    float swing = 0.0f;           ///< 0..0.5 of a step, on odd steps
    float accentStrength = 0.0f;  ///< 0..1
    int scaleValue = 0;           ///< 0 off, else 12 x row + root + 1 (names the file)
};

} // namespace Dunmoor
