#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace korvane
{

/** Lets an instrument sleep through silence. Once nothing plays and the output has stayed
    below the tail floor (-120 dBFS) for the hold time, the owner skips its rendering: a
    sleeping block costs the parameter drain and clearing the output. Anything that could
    sound (a MIDI event, a parameter change, a voice, a running sequencer) wakes the gate
    before the block renders, so a note starts at its own sample. A wake after which nothing
    sounds (a controller, a note-off, a parameter moved) sleeps again once the settle time
    has let parameter ramps finish: the tails cleared when the gate fell asleep are still clear.

    Audio thread, except prepare() (audio stopped); nothing allocates. */
class SleepGate final
{
public:
    static constexpr float tailFloor = 1.0e-6f; ///< -120 dBFS

    /** Audio stopped. The gate starts awake and counts its quiet time from zero. */
    void prepare (double sampleRate, double holdSeconds, double settleSeconds = defaultSettleSeconds) noexcept;

    /** Longer than any parameter ramp of the instruments (the longest is 0.1 s). */
    static constexpr double defaultSettleSeconds = 0.25;

    /** Off, the gate never sleeps: the reference against which sleeping is checked. */
    void setEnabled (bool shouldSleep) noexcept
    {
        enabled = shouldSleep;
        restart();
    }
    bool isEnabled() const noexcept             { return enabled; }

    bool isAsleep() const noexcept { return asleep; }

    /** For an owner whose tails change length with its settings (an echo's time). */
    void setHoldSamples (std::int64_t samples) noexcept { holdSamples = samples; }

    /** Start of a block: true when the owner may skip it. A wake request wakes the gate first. */
    bool shouldSkip (bool wakeRequested) noexcept
    {
        if (wakeRequested)
            wake();

        return asleep;
    }

    void wake() noexcept
    {
        restingSinceSleep = restingSinceSleep || asleep;
        asleep = false;
        quietSamples = 0;
    }

    /** End of a rendered block: `idle` says nothing plays (no voice, no sequencer) and no note
        started in the block. True when the gate has just fallen asleep at the end of its hold:
        the owner then clears its effects' tails (below the floor by now), so that the next
        wake starts them from silence. */
    bool noteRendered (bool idle, const juce::AudioBuffer<float>& output, int numSamples) noexcept;

    /** True when the MIDI holds a note-on (velocity above 0). */
    static bool startsNotes (const juce::MidiBuffer& midi) noexcept;

    /** True when every sample of the first numSamples of each channel lies within the floor. */
    static bool isBelowFloor (const juce::AudioBuffer<float>& output, int numSamples) noexcept;

private:
    std::int64_t holdSamples = 44100;
    std::int64_t settleSamples = 11025;
    std::int64_t quietSamples = 0;
    bool asleep = false;
    bool restingSinceSleep = false;
    bool enabled = true;

    void restart() noexcept
    {
        wake();
        restingSinceSleep = false;
    }
};

} // namespace korvane
