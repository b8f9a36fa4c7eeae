/*
 * Drives the whole synthesiser through MIDI blocks and checks which voices answer, how they are
 * retriggered, stolen, detuned and released, and what idle voices add to the output. The tests
 * render in short blocks because parameter changes and envelope stages move on only as audio is
 * rendered. Voices are identified by index, so a test can tell whether a sounding voice was reused
 * or another one took the key. The sample-exact test compares bit patterns and reads the scratch
 * area straight after the render, before another block overwrites it.
 */
#include "products/tarnex/engine/SynthFixture.h"

#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;
using Stage = Envelope::Stage;

// Comparing bits tells -0.0f from +0.0f, which == treats as equal. The copy through memcpy avoids
// the undefined behaviour of a pointer cast.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

struct SynthesiserTest : tarnex::test::SynthFixture, testing::Test
{
    // Lets the envelope alone open the amplifier. The sustain of 0.5 leaves room above it, so that
    // a new attack can be told from a held level.
    SynthesiserTest()
    {
        set (ID::SawAmp, 1.0f);
        set (ID::VCAModAmount, 1.0f);
        set (ID::ADSRAttack, 0.005f);
        set (ID::ADSRDecay, 0.005f);
        set (ID::ADSRSustain, 0.5f);
        set (ID::ADSRRelease, 0.05f);
    }

    /** A retriggered envelope climbs from the sustain level 0.5 towards 1; without a retrigger
        it holds the level. */
    bool retriggered (int v)
    {
        const auto& envelope = voice (v).getEngine().getControlStage().getStage().envelope;
        // The stage catches an attack in progress, the level one that has already passed into its
        // decay. The margin of 0.05 above the sustain keeps small deviations from counting as a
        // retrigger.
        return envelope.getStage() == Stage::attack || envelope.getCurrentValue() > 0.55f;
    }

    void setMode (int mode)
    {
        set (ID::KeyboardMode, static_cast<float> (mode));
        // An empty block lets the synthesiser take the new mode before a test sends its first key.
        play ({}, 64);
    }
};

TEST_F (SynthesiserTest, MonoLegatoAndDuoRetriggerAsTheirModesSay)
{
    struct Case
    {
        const char* name;
        int mode;
        bool unison;
        bool secondKeyRetriggers, returnRetriggers;
        // Key numbers whose pitch the voice must aim at, first with both keys down, then with only
        // key 60 left.
        int soundingWithBoth, soundingAfterReturn;
    };

    // Keys 60 then 55 overlap, then 55 goes up. Duo sounds the lowest held key.
    const Case cases[] = {
        { "Mono", QuorrelVoice::mono, false, true, true, 55, 60 },
        { "Legato", QuorrelVoice::legato, false, false, false, 55, 60 },
        { "Legato unison", QuorrelVoice::legato, true, false, false, 55, 60 },
        { "Duo", QuorrelVoice::duo, false, false, false, 55, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (ID::Unison, c.unison ? 1.0f : 0.0f);
        setMode (c.mode);
        // Each case starts from idle voices, so activeVoices() lists only those that this case's
        // first key starts.
        synth.resetVoices();

        play ({ on (60) }, 64);
        const auto first = activeVoices();
        ASSERT_FALSE (first.empty());
        EXPECT_EQ (first.size(), c.unison ? 6u : 1u);
        // In unison this is the last of the six voices, otherwise the single one.
        const int v = first.back();
        EXPECT_TRUE (retriggered (v));

        // 2400 samples are 50 ms. Without this wait the first key's own attack would still count
        // as a retrigger when the second key arrives.
        play ({}, 2400);   // into the sustain
        ASSERT_EQ (envelopeStage (v), Stage::sustain);

        play ({ on (55) }, 64);
        EXPECT_EQ (activeVoices(), first);   // the sounding voice or voices are reused
        EXPECT_EQ (retriggered (v), c.secondKeyRetriggers);
        // The target is in pitch units with 65536 to the octave, so key 55 is 55 * 5461.33, about
        // 300373.
        EXPECT_NEAR (voice (v).getEngine().getGlideTarget(), c.soundingWithBoth * QuorrelVoice::unitsPerKey, 0.1f);

        // Back to the sustain, so that a retrigger by the second key can't be mistaken for one
        // caused by the return to key 60.
        play ({}, 2400);
        play ({ off (55) }, 64);
        EXPECT_EQ (retriggered (v), c.returnRetriggers);
        EXPECT_NEAR (voice (v).getEngine().getGlideTarget(), c.soundingAfterReturn * QuorrelVoice::unitsPerKey, 0.1f);

        play ({ off (60) }, 64);
        EXPECT_EQ (envelopeStage (v), Stage::release);
        play ({}, 9600);
    }
}

TEST_F (SynthesiserTest, PolyStealsByAgeAndProtectsTheOuterNotes)
{
    setMode (QuorrelVoice::poly);

    // Returns a list rather than one index because a repeated key can sound on two voices at once.
    const auto voiceOf = [this] (int note)
    {
        std::vector<int> found;

        for (int i = 0; i < numVoices; ++i)
            if (voice (i).isVoiceActive() && voice (i).getCurrentlyPlayingNote() == note)
                found.push_back (i);

        return found;
    };

    // Five keys, then a repeat of one: the free sixth voice takes it.
    for (int note = 60; note < 65; ++note)
        play ({ on (note) }, 32);

    // Six voices now hold 60, 61, 62, 63, 64 and 62 again.
    play ({ on (62) }, 32);
    EXPECT_EQ (voiceOf (62).size(), 2u);
    EXPECT_EQ (activeVoices().size(), 6u);

    // All six busy: a seventh key steals the oldest voice that is neither lowest nor highest.
    const auto oldest = voiceOf (61);
    // Key 60 is older still but is the lowest note, so 61 is the oldest that may be taken. The
    // single match also pins down which voice has to change hands.
    ASSERT_EQ (oldest.size(), 1u);
    play ({ on (70) }, 32);
    EXPECT_EQ (voiceOf (70), oldest);
    EXPECT_TRUE (voiceOf (61).empty());
    EXPECT_EQ (voiceOf (60).size(), 1u);

    // A key one busy voice already plays takes that voice.
    const auto playing63 = voiceOf (63);
    // With 62 this would be ambiguous, as two voices play it. Key 63 has exactly one, and the
    // equal lists show that no second voice started.
    play ({ on (63) }, 32);
    EXPECT_EQ (voiceOf (63), playing63);

    // Fewer voices: the others sound on, new notes use only the first two.
    set (ID::Polyphony, 2.0f);

    for (int i = 0; i < 8; ++i)
        play ({}, 32);   // the count ramps down over a few blocks

    // Lowering the count must not cut off notes that already sound.
    EXPECT_EQ (activeVoices().size(), 6u);
    play ({ on (80) }, 32);
    const auto eighty = voiceOf (80);
    ASSERT_EQ (eighty.size(), 1u);
    // Voices 2 to 5 are still active, but the new key may only take index 0 or 1.
    EXPECT_LT (eighty[0], 2);
}

TEST_F (SynthesiserTest, UnisonAndPolyExcludeEachOtherOnTheHost)
{
    setMode (QuorrelVoice::poly);
    set (ID::Unison, 1.0f);
    play ({}, 32);
    // Both sides are checked: the parameter the host sees and the mode the synthesiser works with.
    // Switching only one would leave the display and the sound in disagreement.
    EXPECT_EQ (processor.plain (ID::KeyboardMode), 0.0f);
    EXPECT_EQ (synth.getKeyboardMode(), QuorrelVoice::mono);
    EXPECT_TRUE (synth.isUnison());

    // The other direction: choosing poly while unison is on clears unison. setMode renders a block
    // itself, so the change has been taken when it returns.
    setMode (QuorrelVoice::poly);
    EXPECT_EQ (processor.plain (ID::Unison), 0.0f);
    EXPECT_FALSE (synth.isUnison());
    EXPECT_EQ (synth.getKeyboardMode(), QuorrelVoice::poly);
}

TEST_F (SynthesiserTest, DetuneSpreadsTheCountedVoicesEvenly)
{
    set (ID::Unison, 1.0f);

    struct Case
    {
        float counted, amount;
    };

    // The second case has a nonzero amount with a single voice, which must still stay in tune.
    for (const auto& c : { Case { 6.0f, 1.0f }, Case { 1.0f, 0.6f } })
    {
        set (ID::Polyphony, c.counted);
        set (ID::DetuneAmount, c.amount);

        for (int i = 0; i < 8; ++i)
            play ({}, 32);   // the bindings ramp to their targets over a few blocks

        const int n = static_cast<int> (c.counted);

        for (int i = 0; i < n; ++i)
        {
            SCOPED_TRACE (testing::Message() << c.counted << " voices, voice " << i);
            // Six voices get -0.5, -0.3, -0.1, 0.1, 0.3 and 0.5 times the amount. The step of 0.2
            // is 1 / (6 - 1), so this formula fits six voices and not other counts above one.
            const float offset = n > 1 ? c.amount * (-0.5f + static_cast<float> (i) * 0.2f) : 0.0f;
            EXPECT_NEAR (voice (i).getEngine().getGeneratorStage().getCore().osc1Detune,
                         offset * GeneratorStage::semitoneUnits, 1.0f);
        }
    }
}

TEST_F (SynthesiserTest, HoldKeepsReleasedKeysSoundingUntilItIsSwitchedOff)
{
    setMode (QuorrelVoice::poly);
    hold.set (1);
    play ({ on (60), on (64) }, 64);
    play ({ off (60), off (64) }, 2400);

    ASSERT_EQ (activeVoices().size(), 2u);

    for (const int v : activeVoices())
    {
        // The key counts as up, yet the envelope has not left its sustain: hold delays the
        // release, not the key state.
        EXPECT_FALSE (voice (v).isKeyDown());
        EXPECT_EQ (envelopeStage (v), Stage::sustain);
    }

    hold.set (0);
    // The pump gives the change time to arrive through the message loop, and each check renders a
    // block so the voices can act on it. The assertion on two active voices above is what makes
    // front() valid at the start.
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([this] { play ({}, 64); return envelopeStage (activeVoices().front()) == Stage::release; }));

    for (const int v : activeVoices())
        EXPECT_EQ (envelopeStage (v), Stage::release);
}

TEST_F (SynthesiserTest, AllNotesOffReleasesTheVoicesAndEmptiesTheKeys)
{
    setMode (QuorrelVoice::poly);
    play ({ on (60), on (64), on (67) }, 2400);
    ASSERT_EQ (synth.getHeldKeys().size(), 3);

    play ({ juce::MidiMessage::controllerEvent (1, Synthesiser::allNotesOff, 0) }, 64);
    EXPECT_TRUE (synth.getHeldKeys().isEmpty());

    for (const int v : activeVoices())
    {
        EXPECT_FALSE (voice (v).isKeyDown());
        EXPECT_EQ (envelopeStage (v), Stage::release);
    }

    // The key list keeps its storage: a flood of keys allocates nothing and keeps the newest.
    juce::MidiBuffer midi;
    // Reserved before counting starts. Inside the loop clear() keeps this storage, so building the
    // messages adds no allocation of its own.
    midi.ensureSize (256);
    juce::AudioBuffer<float> out (2, 1);
    // Created last, so that the buffers set up above stay out of the count.
    korvane::test::AllocationCounter counter;

    for (int i = 0; i < 200; ++i)
    {
        midi.clear();
        // Runs through keys 20 to 119 twice, which stays inside the MIDI range and also repeats
        // keys that are already in the list.
        midi.addEvent (on (20 + i % 100), 0);
        synth.renderNextBlock (out, midi, 0, 1);
    }

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (synth.getHeldKeys().size(), HeldKeys::capacity);
    // For the last pass, i = 199, this is 20 + 99 = 119.
    EXPECT_EQ (synth.getHeldKeys().newest().note, 20 + 199 % 100);
}

TEST_F (SynthesiserTest, SilentVoicesAddTheirOffsetsInTurnAndTurnNegativeZerosPositive)
{
    set (ID::VCAModAmount, 0.0f);   // nothing sounds
    // Gives the amplifier time to close before the measured block.
    play ({}, 512);

    // Not a multiple of 64, so the block can't divide into full sub-blocks of that length.
    constexpr int n = 300;
    // Negative zeros matter here: -0.0f plus +0.0f gives +0.0f, so the bits reveal whether the
    // voices were added even where their signal is zero.
    const auto background = [] (int i) { return i % 3 == 0 ? -0.0f : i % 3 == 1 ? 0.0f : -0.75f; };
    juce::AudioBuffer<float> out (2, n);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            out.setSample (ch, i, background (i));

    juce::MidiBuffer none;
    synth.renderNextBlock (out, none, 0, n);

    // The idle voices stand centred and cut their sub-blocks alike: each adds the same signal.
    const float* mono = scratch.data() + QuorrelVoice::monoBuffer * QuorrelVoice::bufferSize;
    int offsets = 0;

    for (int i = 0; i < n; ++i)
    {
        float expected = background (i);

        // Added one voice at a time, since six rounded additions can differ in the last bit from
        // one addition of six times the value. The factor 0.2 is the gain of each side at centre.
        for (int v = 0; v < numVoices; ++v)
            expected += mono[i] * 0.2f;

        offsets += mono[i] != 0.0f ? 1 : 0;

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (bitsOf (out.getSample (ch, i)), bitsOf (expected)) << "channel " << ch << ", sample " << i;
    }

    // 300 / 64 gives 4 whole sub-blocks with two offsets each, so at least 8. The count also
    // proves that the comparison above did not run on an all-zero signal.
    EXPECT_GE (offsets, 2 * (n / 64));
}

} // namespace
