/*
 * Checks what the processor does at the level of one host block: how it is cut into sub-blocks,
 * which MIDI gets through, and how transport stops, patch loads and mode changes act on sounding
 * voices. The first two tests call the helpers directly, and the rest drive a whole processor
 * through Renderer and judge it by level and by the number of active voices. Most sound tests
 * compare two renders that differ in one condition, so they need no stored audio. Event times are
 * absolute for a Renderer, so a later phrase has to be placed relative to its current position.
 */
#include "ProcessorFixture.h"

#include "dunmoor/processor/MidiChannelFilter.h"
#include "dunmoor/processor/SubBlocks.h"
#include "dunmoor/processor/UserSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dunmoor_test;

namespace
{

TEST (SubBlocks, CoverTheBlockInPiecesOfTheSetting)
{
    struct Case { int numSamples; int setting; std::vector<int> lengths; };
    // Setting 2 means pieces of 32, so 100 samples give three full pieces and a last one of 4. An
    // empty block must give no pieces at all.
    const Case cases[] = {
        { 100, 2, { 32, 32, 32, 4 } },
        { 100, 0, { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4 } },
        { 64, 3, { 64 } },
        { 0, 2, {} },
        { 5, 9, { 5 } },   // a stored 9 counts as the largest legal setting
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.numSamples);
        std::vector<int> lengths;
        int expectedStart = 0;
        // The callback checks that each piece starts where the previous one ended, so a gap or an
        // overlap fails even when the lengths are right.
        Dunmoor::forEachSubBlock (c.numSamples, Dunmoor::UserSettings::subBlockSizeForSetting (c.setting), [&] (int start, int length)
        {
            EXPECT_EQ (start, expectedStart);
            expectedStart += length;
            lengths.push_back (length);
        });
        EXPECT_EQ (lengths, c.lengths);
    }
}

TEST (MidiChannelFilter, KeepsOnlyTheChosenChannel)
{
    const auto noteOn10 = juce::MidiMessage::noteOn (10, 40, 0.5f);
    const auto noteOn1 = juce::MidiMessage::noteOn (1, 40, 0.5f);
    const auto clock = juce::MidiMessage::midiClock();

    struct Case { int channel; std::vector<int> keptPositions; };
    // Channel 0 lets everything through. The clock carries no channel, so it survives there but is
    // dropped as soon as one channel is chosen, as the rows for 10 and 1 show.
    const Case cases[] = { { 10, { 3 } }, { 0, { 1, 3, 5 } }, { 1, { 1 } }, { 16, {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channel);
        juce::MidiBuffer midi, scratch;
        // The sample positions 1, 3 and 5 double as labels: the positions left after filtering
        // tell which events were kept.
        midi.addEvent (noteOn1, 1);
        midi.addEvent (noteOn10, 3);
        midi.addEvent (clock, 5);

        Dunmoor::MidiChannelFilter::apply (midi, scratch, c.channel);

        std::vector<int> kept;
        for (const auto event : midi)
            kept.push_back (event.samplePosition);
        EXPECT_EQ (kept, c.keptPositions);
    }
}

// Counts voices that are active, which is not the same as keys held.
int soundingVoices (DunmoorAudioProcessor& processor)
{
    int count = 0;
    for (auto* voice : processor.getSynthesiser().getVoiceList())
        count += voice->getVoice().isActive() ? 1 : 0;
    return count;
}

// Member order matters: the data root must exist before makeProcessor runs in the initialiser
// below it, and the renderer keeps a reference to the processor, so it comes last.
class BlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor->prepareToPlay (48000.0, 256);
        processor->setPlayHead (&playHead);
    }

    void TearDown() override { processor->setPlayHead (nullptr); }

    /** Chord held, delay and reverb ringing, then the host stops. Returns the level of blocks
        5 to 8 after the stop: the stopped voices' short fade may still echo in the reverb
        just after the stop. */
    Levels levelAfterStop (bool tailOff) { return levelAfterStop (*processor, renderer, tailOff); }

    // Takes the processor and renderer as arguments so that a second instance can run the same
    // phrase. The renderer must be fresh, because the notes are due at absolute sample 0. It
    // leaves the shared play head stopped, so a caller has to set it playing again before the next
    // run.
    Levels levelAfterStop (DunmoorAudioProcessor& p, Renderer& r, bool tailOff)
    {
        p.userSettings.setProperty ("tailOffOnTransportStop", tailOff, nullptr);
        setPlain (p, "DelayState", 1.0f);
        setPlain (p, "DelayFeedback", 0.8f);
        setPlain (p, "ReverbState", 1.0f);

        // No note-off is sent, so both keys are still held when the transport stops.
        r.render (256 * 20, { { 0, juce::MidiMessage::noteOn (1, 36, 0.8f) }, { 0, juce::MidiMessage::noteOn (1, 43, 0.8f) } });
        EXPECT_GT (soundingVoices (p), 0);

        playHead.playing = false;
        // Blocks 1 to 4 after the stop are rendered and their level is thrown away; the next call
        // measures blocks 5 to 8.
        r.render (256 * 4);
        return r.render (256 * 4);
    }

    korvane::test::ScopedDataRoot dataRoot;
    FakePlayHead playHead;
    std::unique_ptr<DunmoorAudioProcessor> processor = makeProcessor();
    Renderer renderer { *processor, 256 };
};

TEST_F (BlockTest, TransportStopCutsTheSoundOnlyWithoutTailOff)
{
    const auto ringing = levelAfterStop (true);
    // With tail-off on, the stop leaves the held voices sounding. Their level is the yardstick for
    // the cut below.
    EXPECT_GT (soundingVoices (*processor), 0);
    EXPECT_GT (ringing.rms, 1.0e-3);

    // The same phrase on a fresh instance, with tail-off switched off.
    auto cutting = makeProcessor();
    cutting->prepareToPlay (48000.0, 256);
    cutting->setPlayHead (&playHead);
    // The first run left the play head stopped. Without this the second instance would never see a
    // change from playing to stopped.
    playHead.playing = true;
    Renderer cutRenderer { *cutting, 256 };

    const auto cut = levelAfterStop (*cutting, cutRenderer, false);
    EXPECT_FALSE (cutting->isHostPlaying());
    EXPECT_EQ (soundingVoices (*cutting), 0);
    // The held keys must be forgotten as well as silenced, since their note-offs never arrive in
    // this test.
    EXPECT_EQ (cutting->getSynthesiser().getNoteStack().size(), 0);
    EXPECT_LT (cut.peak, 1.0e-3f);
    // 5 per cent of the ringing level is about 26 dB below it.
    EXPECT_LT (cut.rms, ringing.rms * 0.05);

    // Further stopped blocks change nothing more: a new note sounds again.
    const auto next = cutRenderer.render (256 * 4, { { cutRenderer.position + 10, juce::MidiMessage::noteOn (1, 48, 0.8f) } });
    cutting->setPlayHead (nullptr);
    EXPECT_GT (next.peak, 1.0e-3f);
}

TEST_F (BlockTest, ActiveMidiChannelFiltersNotes)
{
    processor->userSettings.setProperty ("activeMidiChannel", 10, nullptr);
    auto silent = renderer.render (256 * 8, { { 0, juce::MidiMessage::noteOn (1, 48, 0.8f) } });
    EXPECT_EQ (soundingVoices (*processor), 0);
    EXPECT_LT (silent.peak, 1.0e-4f);

    // The renderer has already advanced 2048 samples, so the note is placed at its current
    // position; at 0 it would fall before the block window and never be sent.
    auto heard = renderer.render (256 * 8, { { renderer.position, juce::MidiMessage::noteOn (10, 48, 0.8f) } });
    EXPECT_GT (heard.peak, 1.0e-3f);
}

TEST_F (BlockTest, EmptyBlockStillRunsTheJobsAndEmptiesTheMidi)
{
    // The stored tempo and the play head both say 133, so the check does not depend on which of
    // them is used. The value differs from the play head's usual 120.
    processor->perInstanceSettings.setProperty ("globalTempo", 133.0, nullptr);
    playHead.bpm.reset();
    playHead.bpm = 133.0;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.5f), 0);
    // The buffer has two channels but no samples, so anything seen afterwards was done without
    // rendering audio.
    processor->processBlock (empty, midi);

    EXPECT_TRUE (midi.isEmpty());
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (0).hostTempo.load(), 133.0);
}

TEST_F (BlockTest, MidiIsNeverPassedOn)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.5f), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 20);
    processor->processBlock (buffer, midi);
    // processBlock uses one buffer for incoming and outgoing MIDI, so events left in it would be
    // handed on to the host. A note and a controller are both tried.
    EXPECT_TRUE (midi.isEmpty());
}

TEST_F (BlockTest, MonoOutputRendersAndFillsTheScopeRing)
{
    // Renderer sizes its buffer on every render call, so the change takes effect from the next
    // one.
    renderer.channels = 1;
    const auto levels = renderer.render (256 * 8, { { 0, juce::MidiMessage::noteOn (1, 45, 0.9f) } });
    EXPECT_TRUE (levels.finite);
    EXPECT_GT (levels.peak, 1.0e-3f);

    const auto& ring = processor->scopeRing;
    bool anyNonZero = false;
    for (int i = 0; i < ring.getLength(); ++i)
    {
        // With one output channel both sides of the ring must carry the same samples. The non-zero
        // check below is needed because a ring of zeros would pass this one.
        EXPECT_EQ (ring.getChannel (0)[i], ring.getChannel (1)[i]);
        anyNonZero = anyNonZero || ring.getChannel (0)[i] != 0.0f;
    }
    EXPECT_TRUE (anyNonZero);
}

TEST_F (BlockTest, PatchLoadClearsTheTailsOnlyWhenNoKeyIsHeld)
{
    // Two identical instances ring a delay; one is told a patch was loaded.
    struct Run { bool keyHeld; bool expectCleared; };

    for (const auto& run : { Run { false, true }, Run { true, false } })
    {
        SCOPED_TRACE (run.keyHeld);
        auto loaded = makeProcessor();
        auto control = makeProcessor();
        std::vector<std::pair<juce::int64, juce::MidiMessage>> phrase { { 0, juce::MidiMessage::noteOn (1, 40, 1.0f) } };
        // The key goes up at sample 1024 of 10240, which leaves most of the render for the voice
        // to end and the delay to ring on alone.
        if (! run.keyHeld)
            phrase.emplace_back (256 * 4, juce::MidiMessage::noteOff (1, 40));

        Levels after[2];
        DunmoorAudioProcessor* instances[] = { loaded.get(), control.get() };

        for (int i = 0; i < 2; ++i)
        {
            auto& p = *instances[i];
            p.prepareToPlay (48000.0, 256);
            setPlain (p, "DelayState", 1.0f);
            setPlain (p, "DelayFeedback", 0.9f);
            // The shortest releases keep the envelopes from adding a long tail of their own, so
            // after the note-off the level is mainly the delay.
            setPlain (p, "Env1Release", 0.0f);
            setPlain (p, "Env2Release", 0.0f);
            Renderer r { p, 256 };
            r.render (256 * 40, phrase);
            // Only the first instance is told of a load; the second shows what the tail would have
            // been without it.
            if (i == 0)
                p.patchLoaded();
            after[i] = r.render (256 * 8);
        }

        if (run.expectCleared)
            EXPECT_LT (after[0].rms, after[1].rms * 0.5);
        else   // each instance seeds its noise apart, so two kept tails differ by a few per cent
            EXPECT_NEAR (after[0].rms, after[1].rms, after[1].rms * 0.15 + 1e-9);
        // The control must still be audible, or two silent instances would satisfy the comparison
        // in the held case.
        EXPECT_GT (after[1].rms, 1.0e-4);
    }
}

//==============================================================================
struct ChordResult
{
    double rms = 0.0;
    int voices = 0;
};

/** A two-note chord struck at sample 0 of a block. KeyboardMode moves from another mode to
    `mode` either in that very block or one block earlier. */
ChordResult chordAfterModeChange (int mode, bool changeInChordBlock)
{
    // Plain tests have no fixture, so the data root is a local, created before the processor and
    // outliving it.
    korvane::test::ScopedDataRoot dataRoot;
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 256);
    Renderer renderer { *processor, 256 };

    // The modulo always picks a different mode, so the later change is a real one: mode 3 starts
    // from 0, mode 0 from 1.
    setPlain (*processor, "KeyboardMode", static_cast<float> ((mode + 1) % 4));
    renderer.render (256);

    if (! changeInChordBlock)
        setPlain (*processor, "KeyboardMode", static_cast<float> (mode));

    renderer.render (256);

    if (changeInChordBlock)
        setPlain (*processor, "KeyboardMode", static_cast<float> (mode));

    // Two blocks have been rendered on either path, so the chord falls at sample 512 both times
    // and just the moment of the mode change differs.
    const auto at = renderer.position;
    ChordResult result;
    // Half a second, so the two notes' beating averages out of the level.
    result.rms = renderer.render (24000, { { at, juce::MidiMessage::noteOn (1, 48, 0.8f) },
                                           { at, juce::MidiMessage::noteOn (1, 55, 0.8f) } }).rms;
    // The keys are never released, so this counts the voices the mode gave to two held notes.
    result.voices = soundingVoices (*processor);
    return result;
}

// Level relative to a reference: equal levels give 0 and half the level about -6. The reference
// must be above zero, which callers assert first.
double decibels (double level, double reference)
{
    return 20.0 * std::log10 (level / reference);
}

TEST (KeyboardModeChange, ChordAtTheFirstSampleMeetsTheNewMode)
{
    struct Case { int mode; const char* name; int voices; };
    const Case cases[] = { { 0, "Poly", 2 }, { 1, "Single", 1 }, { 2, "Multi", 1 }, { 3, "Autoglide", 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto settled = chordAfterModeChange (c.mode, false);
        const auto sameBlock = chordAfterModeChange (c.mode, true);

        ASSERT_GT (settled.rms, 1e-3);
        EXPECT_EQ (settled.voices, c.voices);
        EXPECT_EQ (sameBlock.voices, settled.voices);
        // 1 dB allows a ratio of roughly 0.89 to 1.12.
        EXPECT_NEAR (decibels (sameBlock.rms, settled.rms), 0.0, 1.0);
    }
}

TEST (KeyboardModeChange, DefaultPatchPlaysAChordOnTheFirstBlock)
{
    // An offline render of a song that opens with a chord: the fresh instance's first block.
    const auto chord = [] (int silentBlocksFirst)
    {
        korvane::test::ScopedDataRoot dataRoot;
        // The patches have to be installed before the processor is made, because the next check
        // expects it to have started with one of them.
        installFactoryPatches();
        auto processor = makeProcessor();
        EXPECT_EQ (processor->patchManager.getCurrentPatchName(), "Spider Bytes");
        processor->prepareToPlay (44100.0, 512);
        Renderer renderer { *processor, 512 };
        // With 0 the render loop does not run and the position stays 0, so the chord lands in the
        // first block the instance ever processes.
        renderer.render (512 * silentBlocksFirst);
        const auto at = renderer.position;
        return renderer.render (22050, { { at, juce::MidiMessage::noteOn (1, 40, 0.9f) },
                                          { at, juce::MidiMessage::noteOn (1, 47, 0.9f) } }).rms;
    };

    const auto afterSilence = chord (1);
    ASSERT_GT (afterSilence, 1e-3);
    EXPECT_NEAR (decibels (chord (0), afterSilence), 0.0, 1.0);
}

} // namespace
