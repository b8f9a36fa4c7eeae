#pragma once

#include "products/tarnex/TarnexTestRig.h"
#include "products/tarnex/parameters/LayoutFixture.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/sequencer/Sequencer.h"

#include <cstdint>
#include <set>
#include <vector>

namespace tarnex::test
{

using namespace Tarnex;

/** What the sequencer sent, stamped with the sample the rig's clock was at. */
struct SentNote
{
    enum Kind { on, off, releaseAll };

    Kind kind;
    int channel;
    int note;
    int velocity;
    std::int64_t sample;
};

class RecordingOutput final : public Tarn_SequencerOutput
{
public:
    void sequencerNoteOn (int channel, int note, int velocity) override  { events.push_back ({ SentNote::on, channel, note, velocity, now }); }
    void sequencerNoteOff (int channel, int note) override               { events.push_back ({ SentNote::off, channel, note, 0, now }); }
    void releaseAllVoices() override                                     { events.push_back ({ SentNote::releaseAll, 0, 0, 0, now }); }

    std::vector<SentNote> of (SentNote::Kind kind) const
    {
        std::vector<SentNote> found;

        for (const auto& e : events)
            if (e.kind == kind)
                found.push_back (e);

        return found;
    }

    std::vector<int> notesOn() const
    {
        std::vector<int> notes;

        for (const auto& e : of (SentNote::on))
            notes.push_back (e.note);

        return notes;
    }

    std::vector<SentNote> events;
    std::int64_t now = 0;
};

/** Tarnex's whole parameter set, a "processor_data" tree and a sequencer playing into a
    recorder. The test thread is the message thread and, once the rig has run, the audio
    thread too: host changes arrive at the next updateParameters, as they would per block. */
struct SequencerRig
{
    explicit SequencerRig (float rate = 48000.0f)
    {
        sequencer.setOutput (&output);
        sequencer.setSampleRate (rate);
        output.events.clear();
    }

    /** A host parameter in its own units, delivered as at the start of a block. */
    void set (const juce::String& id, float value)
    {
        setPlain (layout.processor.state, id, value);
        sequencer.updateParameters (0);
    }

    float get (const juce::String& id) { return layout.processor.plain (id); }

    void setData (const juce::Identifier& key, const juce::var& value)
    {
        processorData.setProperty (key, value, nullptr);
        sequencer.updateParameters (0);
    }

    /** Steps 1..n: notes from `firstNote` upwards, all at this velocity. */
    void setSteps (int firstNote, int velocity, int n = 16)
    {
        for (int i = 0; i < n; ++i)
        {
            set (Tarnex::ParameterIDs::stepNoteIds[i], static_cast<float> (firstNote + i));
            set (Tarnex::ParameterIDs::stepVelocityIds[i], static_cast<float> (velocity));
        }
    }

    /** The clock, one sample at a time. */
    void run (std::int64_t samples)
    {
        sequencer.updateParameters (static_cast<int> (samples));

        for (std::int64_t i = 0; i < samples; ++i)
        {
            sequencer.processClock (1, hostCount);
            ++output.now;
        }
    }

    void keyDown (int note, int velocity = 100, int channel = 1)
    {
        held.insert (note);
        sequencer.keyDown (note, velocity, channel, static_cast<int> (held.size()));
    }

    void keyUp (int note)
    {
        held.erase (note);
        sequencer.keyUp (note, static_cast<int> (held.size()));
    }

    LayoutFixture layout;
    juce::ValueTree processorData { Tarnex::IDs::processorData };
    korvane::ohm::mppi::TimeUnit unit;
    RecordingOutput output;
    Tarn_Sequencer sequencer { layout.processor.state, processorData, 44100.0f, unit };
    std::int64_t hostCount = 0;
    std::set<int> held;
};

} // namespace tarnex::test
