#pragma once

/** The sequencer's modes and tables, as the host parameters and "processor_data" number them. */
namespace Tarnex::Sequencing
{

constexpr int numSteps = 16;

/** "SeqArpMode". */
enum SeqArpMode : int
{
    sequencerMode = 0,
    offMode = 1,
    arpeggiatorMode = 2
};

/** "SequencerPlayMode" of "processor_data". */
enum PlayMode : int
{
    cyclePlay = 0,  ///< free-running sample count
    dawPlay = 1,    ///< follows the host timeline while the host plays
    keyPlay = 2,    ///< runs while a key is held, restarts with the first key
    latchPlay = 3   ///< runs while notes are latched
};

/** "SequencerNoteOrder". */
enum Direction : int
{
    forwards = 0,
    backwards = 1,
    pingPong = 2,
    randomOrder = 3
};

/** The randomiser's scales, as the correction tables are ordered. */
enum ScaleType : int
{
    majorScale = 0,
    naturalMinorScale = 1,
    harmonicMinorScale = 2,
    melodicMinorScale = 3
};

/** Beats per step for a "SequencerRate" index ("2/4" .. "1/64"); 0 outside 0..13. */
float beatsPerStep (int rateIndex) noexcept;

/** The randomiser's key root for a "SequencerRandomiseKey" value: -1 for 0 ("Off"). */
int keyRootFor (int randomiseKey) noexcept;

/** The randomiser's scale type for a "SequencerRandomiseKey" value. */
ScaleType scaleTypeFor (int randomiseKey) noexcept;

/** The whole-number tempo the sequencer runs at: a finite tempo from 1 to 999 bpm, truncated;
    anything else gives 120. */
int usableTempo (double bpm) noexcept;

constexpr float fallbackTempo = 120.0f;
constexpr double lowestTempo = 1.0;
constexpr double highestTempo = 999.0;

} // namespace Tarnex::Sequencing
