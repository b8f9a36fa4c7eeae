#pragma once

#include "tarnex/framework/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Tarnex
{

/** The processor state that some value texts read each time they are asked: the tempo units
    of the PPC LFO, the cross-modulation and the delay, the value-tree state (for "LFOSync")
    and the sequencer's current mode. Owned by the processor, which sets the state once it
    exists and hands the sequencer's mode over as it changes; texts read it on any thread.
*/
struct ParameterTextState
{
    ParameterTextState (korvane::ohm::mppi::TimeUnit& ppcLfo, korvane::ohm::mppi::TimeUnit& xmod,
                        korvane::ohm::mppi::TimeUnit& delay)
        : ppcLfoUnit (ppcLfo), xmodUnit (xmod), delayUnit (delay)
    {
    }

    korvane::ohm::mppi::TimeUnit& ppcLfoUnit;
    korvane::ohm::mppi::TimeUnit& xmodUnit;
    korvane::ohm::mppi::TimeUnit& delayUnit;
    std::atomic<juce::AudioProcessorValueTreeState*> valueTreeState { nullptr };
    std::atomic<int> sequencerMode { 1 };
};

/** Texts of parameters whose words depend on processor state or a tempo unit. */
namespace Texts
{
    /** A period in beats: the beat fraction in the unit's beats mode, else seconds. */
    juce::String ppcLfoPeriodText (const korvane::ohm::mppi::TimeUnit& unit, float beats);

    /** A typed time as beats within lowest .. highest; a text that reads as no time gives its
        leading number. */
    float typedTimeInBeats (const korvane::ohm::mppi::TimeUnit& unit, const juce::String& text,
                            float lowest, float highest);

    /** Seconds at the unit's tempo ("0.125 S") while the unit is free, else the snapped
        delay-table fraction ("3/8 Beats"). */
    juce::String delayTimeText (const korvane::ohm::mppi::TimeUnit& unit, float beats);

    /** The period at 120 beats per minute as a beat fraction while synced, else "2Hz". */
    juce::String lfoFrequencyText (const korvane::ohm::mppi::TimeUnit& unit, float hertz, bool synced);

    /** The scale of the randomiser: "Off", then key and scale ("C# Harmonic Minor"). */
    juce::String scaleName (int value);

    /** The note orders of the arpeggiator (mode 2) or of the sequencer. */
    juce::String noteOrderText (int value, int sequencerMode);
    int noteOrderValue (const juce::String& text);
} // namespace Texts

/** A fixed list of words for an int parameter; a value beyond the list gives the fallback. */
struct WordList
{
    juce::StringArray words;
    juce::String fallback;          // for values with no word of their own
    int fallbackValue = -1;         // what the fallback word reads back as

    juce::String text (int value) const;

    /** A shown word reads as its value (ignoring case); any other text as its integer. */
    int value (const juce::String& text) const;
};

/** The two words of a bool parameter (true first), read back as they are shown. */
struct WordPair
{
    juce::String whenTrue, whenFalse;

    juce::String text (bool value) const { return value ? whenTrue : whenFalse; }
    bool value (const juce::String& text) const;
};

namespace Words
{
    extern const WordPair onOff, noiseType, keySource, lfoSource, envelopeSource, crossFeedback, panMode;
    extern const WordList keyboardMode, repeat, sequencerRate, noteNames, scale, sequencerMode, randomRange;
} // namespace Words

} // namespace Tarnex
