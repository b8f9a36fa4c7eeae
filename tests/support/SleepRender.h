#pragma once

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <vector>

namespace korvane::test
{

/** A stretch of playing for checking that an instrument sleeps through silence and wakes
    exactly: the processor renders blocks of one size, each message at its own sample. */
struct SleepScript
{
    double rate = 48000.0;
    int blockSize = 512;

    struct Event
    {
        double seconds;
        juce::MidiMessage message;
    };

    std::vector<Event> events;

    juce::int64 sampleOf (double seconds) const { return static_cast<juce::int64> (std::llround (seconds * rate)); }
};

/** Both channels of the rendered samples, one after the other, and the allocations counted
    in every block after the first. */
struct SleepRender
{
    std::vector<float> left, right;
    std::size_t allocations = 0;

    /** The first sample from `from` on whose magnitude exceeds `level`, or -1. */
    juce::int64 onsetFrom (juce::int64 from, float level = 0.0f) const
    {
        for (auto i = static_cast<std::size_t> (from); i < left.size(); ++i)
            if (std::abs (left[i]) > level || std::abs (right[i]) > level)
                return static_cast<juce::int64> (i) - from;

        return -1;
    }

    float maxDifference (const SleepRender& other) const
    {
        float difference = 0.0f;

        for (std::size_t i = 0; i < std::min (left.size(), other.left.size()); ++i)
            difference = std::max ({ difference, std::abs (left[i] - other.left[i]), std::abs (right[i] - other.right[i]) });

        return difference;
    }

    /** The first sample at which the two differ, or -1. */
    juce::int64 firstDifference (const SleepRender& other) const
    {
        for (std::size_t i = 0; i < std::min (left.size(), other.left.size()); ++i)
            if (left[i] != other.left[i] || right[i] != other.right[i])
                return static_cast<juce::int64> (i);

        return -1;
    }

    bool sameBits (const SleepRender& other) const
    {
        return left.size() == other.left.size()
            && std::memcmp (left.data(), other.left.data(), left.size() * sizeof (float)) == 0
            && std::memcmp (right.data(), other.right.data(), right.size() * sizeof (float)) == 0;
    }
};

/** Renders [from, to) seconds of the script, appending to `render`; the processor is
    prepared by the caller. `asleepAt` (when given) records whether `isAsleep` held after the
    block that crosses each of its times. */
template <typename IsAsleep>
void renderSleepScript (juce::AudioProcessor& processor, const SleepScript& script, double from, double to,
                        SleepRender& render, IsAsleep&& isAsleep, const std::vector<double>& asleepAt = {},
                        std::vector<bool>* asleep = nullptr)
{
    juce::AudioBuffer<float> buffer (std::max (2, processor.getTotalNumOutputChannels()), script.blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    const auto end = script.sampleOf (to);

    for (auto position = script.sampleOf (from); position < end; position += script.blockSize)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (script.blockSize, end - position));
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        buffer.clear();
        midi.clear();

        for (const auto& event : script.events)
            if (const auto at = script.sampleOf (event.seconds); at >= position && at < position + n)
                midi.addEvent (event.message, static_cast<int> (at - position));

        {
            AllocationCounter counter;
            processor.processBlock (buffer, midi);

            if (position > 0)
                render.allocations += counter.allocations();
        }

        render.left.insert (render.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        render.right.insert (render.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);

        if (asleep != nullptr)
            for (const auto t : asleepAt)
                if (const auto at = script.sampleOf (t); at >= position && at < position + n)
                    asleep->push_back (isAsleep());
    }
}

/** For `whileAsleep`: moves one of the processor's parameters as a host would. */
inline void setNormalised (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId != nullptr && withId->paramID == id)
            withId->setValueNotifyingHost (value);
}

/** The two stretches every instrument is checked on: a note after a long silence from the
    start (nothing to clear: the sleeping render must be bit-exact) and a note after an earlier
    note's release and tail (asleep within 5 s; the tails cleared were below -120 dBFS). In
    each, a parameter change (at `asleepBy`) and an all-notes-off (0.1 s later) wake the gate
    without sounding, and it sleeps again before `resleptBy`. */
struct SleepCase
{
    const char* name;
    SleepScript script;
    double seconds;    ///< rendered length
    double asleepBy;   ///< the gate must be asleep here
    double noteAt;     ///< the note that wakes it
    bool bitExact;
    double resleptBy = asleepBy + 0.5;
};

inline std::vector<SleepCase> sleepCases (double rate, int note)
{
    const auto at = [rate] (double seconds, int samples) { return seconds + samples / rate; };
    SleepCase fromSilence { "a note after silence", { rate, 512, {} }, 8.0, 5.3, at (6.0, 123), true };
    fromSilence.script.events = { { fromSilence.asleepBy + 0.1, juce::MidiMessage::allNotesOff (1) },
                                  { fromSilence.noteAt, juce::MidiMessage::noteOn (1, note, 0.8f) },
                                  { 6.5, juce::MidiMessage::noteOff (1, note) } };

    SleepCase afterTail { "a note after a note's tail", { rate, 512, {} }, 10.5, 0.6 + 5.0, at (9.0, 77), false };
    afterTail.script.events = { { 0.1, juce::MidiMessage::noteOn (1, note, 0.8f) },
                                { 0.6, juce::MidiMessage::noteOff (1, note) },
                                { afterTail.asleepBy + 0.1, juce::MidiMessage::allNotesOff (1) },
                                { afterTail.noteAt, juce::MidiMessage::noteOn (1, note, 0.8f) },
                                { 9.5, juce::MidiMessage::noteOff (1, note) } };
    return { fromSilence, afterTail };
}

/** Renders each case with the gate on and off, through fresh processors from `make`
    (unique_ptr of a processor), `gateOf` giving a processor's SleepGate, `afterPrepare`
    fixing what would differ between instances (random seeds) and `whileAsleep` changing a
    parameter once the gate sleeps: the gate sleeps in
    time, the waking note starts at its own sample, the two renders agree and no block
    allocates. They agree bit for bit after silence from the start, unless the instrument's
    silence is not exact zeros (`exactSilence` false: a denormal guard it adds), and within
    the tail floor where tails were cleared. */
template <typename Make, typename GateOf, typename AfterPrepare, typename WhileAsleep>
void checkSleepAgainstAwake (Make&& make, GateOf&& gateOf, AfterPrepare&& afterPrepare, WhileAsleep&& whileAsleep,
                             double rate, int note, bool exactSilence = true)
{
    for (const auto& c : sleepCases (rate, note))
    {
        SCOPED_TRACE (c.name);
        SleepRender renders[2];

        for (const bool sleeping : { true, false })
        {
            auto processor = make();
            processor->setRateAndBufferSizeDetails (rate, c.script.blockSize);
            processor->prepareToPlay (rate, c.script.blockSize);
            afterPrepare (*processor);
            auto& gate = gateOf (*processor);
            gate.setEnabled (sleeping);

            auto& render = renders[sleeping ? 0 : 1];
            const auto isAsleep = [&gate] { return gate.isAsleep(); };
            renderSleepScript (*processor, c.script, 0.0, c.asleepBy, render, isAsleep);
            EXPECT_EQ (gate.isAsleep(), sleeping) << "asleep by " << c.asleepBy << " s";

            // A change made while asleep must wake the instrument before the note comes.
            whileAsleep (*processor);
            std::vector<bool> asleep;
            renderSleepScript (*processor, c.script, c.asleepBy, c.seconds, render, isAsleep, { c.resleptBy, c.noteAt }, &asleep);

            ASSERT_EQ (asleep.size(), 2u);
            EXPECT_EQ (asleep[0], sleeping) << "asleep again by " << c.resleptBy << " s";
            EXPECT_FALSE (asleep[1]) << "awake on the note";
            EXPECT_EQ (render.allocations, 0u);
            processor->releaseResources();
        }

        const auto noteSample = c.script.sampleOf (c.noteAt);
        const auto onset = renders[0].onsetFrom (noteSample);
        EXPECT_GE (onset, 0);
        EXPECT_LT (onset, 64) << "the note starts at its own sample";
        EXPECT_EQ (onset, renders[1].onsetFrom (noteSample));
        EXPECT_GT (renders[0].onsetFrom (noteSample, 1.0e-3f), -1) << "the note sounds";

        const auto difference = renders[0].maxDifference (renders[1]);
        const auto first = renders[0].firstDifference (renders[1]);
        std::cout << "[ sleep    ] " << c.name << ": max |asleep - awake| = " << difference << " ("
                  << juce::Decibels::gainToDecibels (difference, -400.0f) << " dBFS), "
                  << (first < 0 ? juce::String ("same bits") : "first difference " + juce::String (first - noteSample) + " samples from the note")
                  << "\n";

        if (c.bitExact && exactSilence)
            EXPECT_TRUE (renders[0].sameBits (renders[1]));
        else
            EXPECT_LE (difference, 1.0e-6f);
    }
}

} // namespace korvane::test
