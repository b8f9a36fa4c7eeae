#pragma once

#include "core/sequencer/SequencerBase.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace korvane::test
{

/** A sequencer that records everything it sends, stamped with the absolute sample time
    (the host block's start plus the event's offset). */
class RecordingSequencer : public SequencerBase
{
public:
    enum class Kind
    {
        noteOn,
        noteOff,
        polyPressure,
        channelPressure
    };

    struct Event
    {
        Kind kind;
        int channel;
        int note;
        float value;        ///< velocity or pressure
        std::int64_t time;  ///< absolute sample, -1 for pressure (it carries no offset)
    };

    // Indices into the rate table below.
    static constexpr int whole = 0, half = 1, third = 2, quarter = 3, eighth = 4;

    bool heldMode = false;
    bool hostMode = false;
    std::int64_t blockStart = 0; ///< absolute sample of the current host block
    std::vector<Event> events;

    RecordingSequencer()
    {
        events.reserve (16384); // recording must not allocate inside the allocation test
        initialiseRateTable();
    }

    void prepare (float rate, int index)
    {
        sampleRate = rate;
        setRate (index);
    }

    /** Fills the lanes with one entry per note, all with the same gate and velocity. */
    void setPattern (std::initializer_list<int> notes, float gate = 0.5f, float velocity = 0.8f)
    {
        int step = 0;
        for (int note : notes)
        {
            setStepNote (note, step);
            setStepGate (gate, step);
            setStepVelocity (velocity, step);
            ++step;
        }
    }

    std::vector<Event> ofKind (Kind kind) const
    {
        std::vector<Event> result;
        std::copy_if (events.begin(), events.end(), std::back_inserter (result),
                      [kind] (const Event& e) { return e.kind == kind; });
        return result;
    }

    std::vector<int> heldKeys() const
    {
        std::vector<int> keys;
        for (const auto& held : heldNotes)
            keys.push_back (held.note);
        return keys;
    }

    void sendNoteOn (int channel, int note, float velocity, int offset) override
    {
        events.push_back ({ Kind::noteOn, channel, note, velocity, blockStart + offset });
    }

    void sendNoteOff (int channel, int note, float velocity, int offset) override
    {
        events.push_back ({ Kind::noteOff, channel, note, velocity, blockStart + offset });
    }

    void sendPolyPressure (int channel, int note, float pressure) override
    {
        events.push_back ({ Kind::polyPressure, channel, note, pressure, -1 });
    }

    void sendChannelPressure (int channel, float pressure) override
    {
        events.push_back ({ Kind::channelPressure, channel, 0, pressure, -1 });
    }

    bool usesHeldNotes() override { return heldMode; }
    bool followsHostTransport() override { return hostMode; }

    void initialiseRateTable() override
    {
        rateTable.clearQuick();
        rateTable.addArray ({ 1.0f, 0.5f, 1.0f / 3.0f, 0.25f, 0.125f });
    }

    using SequencerBase::scratchMidi;
    using SequencerBase::bpm;
    using SequencerBase::currentStep;
    using SequencerBase::gateLane;
    using SequencerBase::heldNotes;
    using SequencerBase::hostPlaying;
    using SequencerBase::midiChannel;
    using SequencerBase::notePlaying;
    using SequencerBase::notePressure;
    using SequencerBase::noteLane;
    using SequencerBase::running;
    using SequencerBase::sampleRate;
    using SequencerBase::samplesIntoStep;
    using SequencerBase::stepCounter;
    using SequencerBase::stepLength;
    using SequencerBase::stopPending;
    using SequencerBase::transpose;
    using SequencerBase::usesChannelPressure;
    using SequencerBase::velocityLane;
};

/** A play head whose position the test sets directly. */
struct FakePlayHead : juce::AudioPlayHead
{
    juce::AudioPlayHead::PositionInfo info;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    /** A playing (or stopped) transport at an absolute sample, at a constant tempo. */
    void moveTo (std::int64_t sample, double sampleRate, double tempo, bool playing)
    {
        info.setIsPlaying (playing);
        info.setTimeInSamples (sample);
        info.setPpqPosition (static_cast<double> (sample) * tempo / (60.0 * sampleRate));
        info.setBpm (tempo);
    }
};

/** Identifies a heap block: its address and, where the C library tells, its usable size.
    JUCE containers grow and shrink with realloc, which the allocation counter does not see;
    a block that was moved or shrunk in place shows up here. */
inline std::pair<const void*, std::size_t> storageOf (const void* block)
{
#if defined(__GLIBC__)
    return { block, block != nullptr ? malloc_usable_size (const_cast<void*> (block)) : 0 };
#else
    return { block, 0 };
#endif
}

inline void addRaw (juce::MidiBuffer& midi, std::initializer_list<juce::uint8> bytes, int position)
{
    // Fixed storage, so that building test input inside an allocation count stays clean.
    std::array<juce::uint8, 64> data {};
    std::copy (bytes.begin(), bytes.end(), data.begin());
    midi.addEvent (data.data(), static_cast<int> (bytes.size()), position);
}

} // namespace korvane::test
