#pragma once

#include "dunmoor/sequencer/Sequencer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace dunmoor_test
{

enum class Kind
{
    noteOn,
    noteOff,
    polyPressure,
    channelPressure,
    macro,
    stepRecorded,
    recordingFinished,
    stepChanged
};

struct Event
{
    Kind kind;
    int channel;       ///< channel; step for the step notifications; macro index for macro
    int note;
    float value;       ///< velocity, pressure or macro value; 1/0 for stepChanged
    std::int64_t time; ///< absolute sample: host block start + offset (block start when none)
    int extra;         ///< glide samples of a note-on, ramp samples of a macro value
};

/** Records everything the sequencer tells its listeners. */
class Recorder : public Dunmoor::Sequencer::Listener
{
public:
    std::vector<Event> events;
    std::int64_t blockStart = 0;

    Recorder() { events.reserve (1 << 16); } // recording must not allocate in the allocation test

    void noteOn (int channel, int note, float velocity, int offset, int glide) override
    {
        events.push_back ({ Kind::noteOn, channel, note, velocity, blockStart + offset, glide });
    }

    void noteOff (int channel, int note, float velocity, int offset) override
    {
        events.push_back ({ Kind::noteOff, channel, note, velocity, blockStart + offset, 0 });
    }

    void polyPressure (int channel, int note, float pressure) override
    {
        events.push_back ({ Kind::polyPressure, channel, note, pressure, blockStart, 0 });
    }

    void channelPressure (int channel, float pressure) override
    {
        events.push_back ({ Kind::channelPressure, channel, 0, pressure, blockStart, 0 });
    }

    void macroValueChanged (float value, int index, int ramp) override
    {
        events.push_back ({ Kind::macro, index, 0, value, blockStart, ramp });
    }

    void stepRecorded (int step, int note, float velocity) override
    {
        events.push_back ({ Kind::stepRecorded, step, note, velocity, blockStart, 0 });
    }

    void recordingFinished() override
    {
        events.push_back ({ Kind::recordingFinished, 0, 0, 0.0f, blockStart, 0 });
    }

    void stepChanged (int step, bool active) override
    {
        events.push_back ({ Kind::stepChanged, step, 0, active ? 1.0f : 0.0f, blockStart, 0 });
    }
};

/** The sequencer with the host-transport decision under the test's control. */
class TestSequencer : public Dunmoor::Sequencer
{
public:
    bool host = false;
    bool followsHostTransport() override { return host; }
};

/** A play head at a constant tempo whose position the rig moves. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::AudioPlayHead::PositionInfo info;

    juce::Optional<PositionInfo> getPosition() const override { return info; }
};

/** A sequencer with a recording listener, driven in host blocks split into sub-blocks. */
struct Rig
{
    TestSequencer seq;
    Recorder rec;
    TestPlayHead head;
    juce::MidiBuffer midi;
    std::int64_t now = 0;
    double sampleRate;
    double tempo = 120.0;
    bool hostPlaying = true;

    explicit Rig (double rate = 44100.0, bool followHost = false) : sampleRate (rate)
    {
        seq.host = followHost;
        seq.addListener (&rec);
        seq.setSampleRate (static_cast<float> (rate));
        midi.ensureSize (4096);
    }

    ~Rig() { seq.removeListener (&rec); }

    /** Sequencer mode, every key state off the keyboard: the pattern runs by itself. */
    void cycle()
    {
        seq.setKeyState (Dunmoor::Sequencer::keyStateCycle);
        seq.setMode (Dunmoor::Sequencer::sequencerMode);
    }

    /** One entry per note from step 0, all with the same gate and velocity. */
    void pattern (std::initializer_list<int> notes, float gate = 0.5f, float velocity = 0.8f)
    {
        int step = 0;
        for (const int note : notes)
        {
            seq.setStepNote (note, step);
            seq.setStepGate (gate, step);
            seq.setStepVelocity (velocity, step);
            ++step;
        }
    }

    /** A note-on (velocity > 0) or note-off at the start of the next host block. */
    void key (int note, int velocity = 100, int channel = 1)
    {
        const auto message = velocity > 0 ? juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity))
                                          : juce::MidiMessage::noteOff (channel, note);
        midi.addEvent (message, 0);
    }

    void standaloneTempo (double bpm)
    {
        tempo = bpm;
        seq.setStandaloneTempo (bpm);
    }

    /** Processes exactly `samples` samples from `now`: host blocks of hostBlock samples (the
        last one shorter), each split into sub-blocks of subBlock samples. */
    void run (std::int64_t samples, int hostBlock = 512, int subBlock = 32)
    {
        const auto end = now + samples;

        while (now < end)
        {
            const int block = static_cast<int> (std::min<std::int64_t> (hostBlock, end - now));

            head.info.setIsPlaying (hostPlaying);
            head.info.setTimeInSamples (now);
            head.info.setPpqPosition (static_cast<double> (now) * tempo / (60.0 * sampleRate));
            head.info.setBpm (tempo);
            rec.blockStart = now;

            for (int start = 0; start < block; start += subBlock)
            {
                seq.processNextBlock (midi, &head, std::min (subBlock, block - start), start);
                midi.clear();
            }

            now += block;
        }
    }

    std::vector<Event> of (Kind kind) const
    {
        std::vector<Event> result;
        std::copy_if (rec.events.begin(), rec.events.end(), std::back_inserter (result),
                      [kind] (const Event& e) { return e.kind == kind; });
        return result;
    }

    std::vector<int> notesOn() const
    {
        std::vector<int> notes;
        for (const auto& e : of (Kind::noteOn))
            notes.push_back (e.note);
        return notes;
    }

    /** The steps announced as starting (one-based, as the editor numbers them). */
    std::vector<int> stepsPlayed() const
    {
        std::vector<int> steps;
        for (const auto& e : of (Kind::stepChanged))
            if (e.value > 0.5f)
                steps.push_back (e.channel + 1);
        return steps;
    }
};

} // namespace dunmoor_test
