/*
 * Checks a single voice from the key to the output samples: pitch, filter cutoff, panning,
 * sub-block lengths, silence and the point where it goes to sleep. A typical test sets parameters,
 * starts a note on the engine, renders until ramps have settled and then compares the engine's
 * state or the shared mono scratch signal with the output. Cases within one test are separated by
 * reset(), so that a note doesn't inherit the state of the one before. Callbacks on sub-blocks
 * capture local variables and are removed as soon as the render is over.
 */
#include "products/tarnex/engine/VoiceFixture.h"

#include "support/AllocationCounter.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

// A plain float comparison would accept -0.0f for +0.0f, and the sign of a zero is part of what is
// tested here.
std::uint32_t bitsOf (float x)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** What the voices add to: zeros of both signs among values. */
float backgroundSample (int i)
{
    // Adding +0.0f turns the first entry positive and leaves the others alone, so a voice that
    // skips its zero samples would be noticed.
    constexpr float pattern[] = { -0.0f, 0.0f, 0.25f, -0.5f };
    return pattern[i % 4];
}

struct VoiceTest : tarnex::test::VoiceFixture, testing::Test
{
    /** An audible patch: saw through an open amplifier. */
    void makeAudible()
    {
        set (ID::SawAmp, 1.0f);
        set (ID::VCAGain, 1.0f);
    }
};

TEST_F (VoiceTest, KeysSetTheGlideTargetAndThePitchWord)
{
    // An octave has 65536 units and a key 65536 / 12, about 5461.33. Key 69 thus gives 376832, key
    // 60 five octaves or 327680.
    for (const auto& [note, units] : { std::pair { 69, 376832.0f }, std::pair { 60, 327680.0f }, std::pair { 0, 0.0f } })
    {
        SCOPED_TRACE (note);
        engine().startNote (note, 1.0f);
        EXPECT_NEAR (engine().getGlideTarget(), units, 0.05f);
        render (64);
        // The pitch word holds whole units while the glide target keeps its fraction, hence the
        // truncation here and the tolerance above.
        EXPECT_EQ (engine().getPitchWord(), std::trunc (static_cast<float> (note) * QuorrelVoice::unitsPerKey));
        engine().reset();
    }
}

TEST_F (VoiceTest, WheelBendsByTheBendRangeWithinTwentyMilliseconds)
{
    set (ID::BendRange, 2.0f);
    engine().startNote (69, 1.0f);
    render (64);
    // Read before the wheel is touched, as the reference for the bends below.
    const float note = engine().getPitchWord();

    struct Case
    {
        int wheel;
        float units;
    };

    // Two keys are 10922.67 units, of which 10922 are expected in both directions. The middle
    // position 8192 is expected one unit above the word read before the wheel moved.
    for (const auto& c : { Case { 8192, 1.0f }, Case { 16383, 10922.0f }, Case { 0, -10922.0f } })
    {
        SCOPED_TRACE (c.wheel);
        voices[0]->pitchWheelMoved (c.wheel);
        render (480);   // 10 ms: still on the way
        // The middle position is only one unit away, too little to demand that it is still on its
        // way after 10 ms.
        if (c.wheel != 8192)
        {
            EXPECT_NE (engine().getPitchWord(), note + c.units);
        }

        // Together with the first 480 samples this makes 1024, or 21.3 ms, just past the 20 ms the
        // bend may take.
        render (480 + 64);
        EXPECT_EQ (engine().getPitchWord(), note + c.units);
    }
}

TEST_F (VoiceTest, OctaveShiftMovesThePitchWordByWholeOctaves)
{
    // Ends with 0, so the shift also has to come back from two octaves up.
    for (const float shift : { -2.0f, -1.0f, 1.0f, 2.0f, 0.0f })
    {
        SCOPED_TRACE (shift);
        set (ID::OctaveShift, shift);
        engine().startNote (60, 1.0f);
        render (64);
        // Key 60 is 327680. Two octaves down, for example, gives 327680 - 131072 = 196608.
        EXPECT_EQ (engine().getPitchWord(), 327680.0f + shift * 65536.0f);
        engine().reset();
    }
}

TEST_F (VoiceTest, AFreshNoteStartsOnItsCutoffWithoutAGlide)
{
    makeAudible();
    engine().startNote (60, 1.0f);
    render (512);
    engine().reset();

    set (ID::VCFFreq, 200.0f);   // changed while the voice sleeps
    render (512);
    // Held by reference, so the checks after the next render read the smoother's current state.
    const auto& cutoff = engine().getMixerStage().getStage().filter.getCutoffSmoother();
    // Guards the test itself: if the cutoff had already arrived while the voice slept, the new
    // note would have nothing to skip.
    ASSERT_TRUE (cutoff.isMoving());

    engine().startNote (60, 1.0f);
    render (64);
    // After only 64 samples the smoother is at rest, although 512 samples were not enough for the
    // sleeping voice. The start of the note must therefore have set the value directly.
    EXPECT_FALSE (cutoff.isMoving());
    EXPECT_NEAR (cutoff.getValue(), 200.0f, 1.0f);
}

TEST_F (VoiceTest, SpreadPanGivesEachNoteItsGains)
{
    makeAudible();
    set (ID::PanMode, 0.0f);
    set (ID::PanSpread, 1.0f);

    struct Case
    {
        int note;
        float left, right;
    };

    // With full spread the pan is the distance from key 60 in octaves, and the gains are 0.2 * (1
    // - pan) and 0.2 * (1 + pan). Key 72 is at 1, which gives 0 and 0.4; key 48 mirrors it.
    for (const auto& c : { Case { 72, 0.0f, 0.4f }, Case { 48, 0.4f, 0.0f }, Case { 60, 0.2f, 0.2f } })
    {
        SCOPED_TRACE (c.note);
        engine().startNote (c.note, 1.0f);
        const auto out = render (256);
        const float* mono = scratchBuffer (QuorrelVoice::monoBuffer);
        float loudest = 0.0f;

        for (int i = 0; i < 256; ++i)
        {
            ASSERT_NEAR (out.getSample (0, i), c.left * mono[i], 1e-6f) << i;
            ASSERT_NEAR (out.getSample (1, i), c.right * mono[i], 1e-6f) << i;
            loudest = std::max (loudest, std::abs (mono[i]));
        }

        // Silence would satisfy any gains, so the signal must have had some level.
        EXPECT_GT (loudest, 0.01f);
        engine().reset();
    }
}

TEST_F (VoiceTest, UnisonPanPlacesTheVoicesFromLeftToRight)
{
    set (ID::PanMode, 1.0f);
    set (ID::Unison, 1.0f);
    set (ID::PanSpread, 0.25f);
    // Read back from the parameter, so the expectation uses the value after its trip through the
    // host's 0 to 1 range.
    const float spread = processor.plain (ID::PanSpread);

    for (const float voicesInUse : { 6.0f, 1.0f })
    {
        set (ID::Polyphony, voicesInUse);

        for (int i = 0; i < numVoices; ++i)
        {
            SCOPED_TRACE (testing::Message() << voicesInUse << " voices, voice " << i);
            render (16, i);   // takes the new host values
            engine (i).startNote (60, 1.0f);
            // Six voices stand at -3, -1.8, -0.6, 0.6, 1.8 and 3, which a spread of 0.25 scales to
            // -0.75 up to 0.75. With one voice in use, all six must aim at the centre, including
            // those beyond the count.
            const float position = voicesInUse > 1.0f ? -3.0f + 1.2f * static_cast<float> (i) : 0.0f;
            EXPECT_NEAR (engine (i).getPanTarget(), std::clamp (position * spread, -1.0f, 1.0f), 1e-5f);
            engine (i).reset();
        }
    }
}

TEST_F (VoiceTest, SubBlocksEndAtTheControlLfosHalfPeriods)
{
    set (ID::LFOFreq, 20.0f);   // a half period of 1200 samples
    makeAudible();
    engine().setSubBlockSize (64);
    engine().startNote (60, 1.0f);
    render (2400);   // the rate has glided to 20 Hz

    struct Cut
    {
        int length, distance;
    };

    std::vector<Cut> cuts;
    auto& control = engine().getControlStage().getStage();
    // Records the distance to the next boundary at the moment each sub-block is announced, to be
    // compared with the length chosen for it.
    engine().onSubBlock = [&] (int n) { cuts.push_back ({ n, control.nextEventDistance() }); };
    render (4000);
    // The callback refers to local variables, so it must not survive this test body.
    engine().onSubBlock = nullptr;

    int total = 0;
    bool cutAtBoundary = false;

    for (size_t i = 0; i < cuts.size(); ++i)
    {
        SCOPED_TRACE (i);
        total += cuts[i].length;
        // No sub-block may run across a boundary.
        ASSERT_LE (cuts[i].length, cuts[i].distance);

        if (i > 0)
        {
            ASSERT_LE (cuts[i].length, cuts[i - 1].length);   // never longer than an earlier one
        }

        // A sub-block cut short ends on the boundary: the next one starts a new stretch of at
        // least a half period.
        if (cuts[i].length < 64 && cuts[i].length == cuts[i].distance && i + 1 < cuts.size())
        {
            // At 20 Hz and 48 kHz a half period is 48000 / 40 = 1200 samples. One sample less is
            // accepted for rounding.
            EXPECT_GE (cuts[i + 1].distance, 1199);
            cutAtBoundary = true;
        }
    }

    EXPECT_EQ (total, 4000);
    // The checks in the loop apply only if a cut occurs. 4000 samples span three half periods, so
    // one has to turn up.
    EXPECT_TRUE (cutAtBoundary);
}

TEST_F (VoiceTest, ASilentVoiceMarksItsSubBlocksWithTinyOffsets)
{
    engine().setSubBlockSize (64);
    std::vector<int> lengths;
    engine().onSubBlock = [&lengths] (int n) { lengths.push_back (n); };
    render (256);
    engine().onSubBlock = nullptr;

    const float* mono = scratchBuffer (QuorrelVoice::monoBuffer);
    int start = 0;

    for (const int n : lengths)
    {
        for (int i = 0; i < n; ++i)
        {
            // A sub-block of 64 carries one offset at sample 0 and one at sample 32, with exact
            // zeros between them.
            const float expected = i == 0 ? QuorrelVoice::silentStart : i == n / 2 ? QuorrelVoice::silentMiddle : 0.0f;
            ASSERT_EQ (mono[start + i], expected) << start << " + " << i;
        }

        start += n;
    }

    // The lengths must add up to the whole render, or part of it would have gone unchecked.
    EXPECT_EQ (start, 256);
}

TEST_F (VoiceTest, ASilentVoiceAddsItsOffsetsTimesThePanGainsAsASoundingOneAddsItsSignal)
{
    // Nothing opens the amplifier: the voice stays silent wherever it is panned.
    set (ID::VCAGain, 0.0f);
    set (ID::VCAModAmount, 0.0f);
    set (ID::PanMode, 0.0f);
    set (ID::PanSpread, 1.0f);

    struct Case
    {
        int note, subBlock;
    };

    // Hard right and hard left (a gain of +0 on one side), a quarter right; one sub-block of a
    // single sample has its offset at its first sample.
    for (const auto& c : { Case { 72, 64 }, Case { 48, 64 }, Case { 63, 24 }, Case { 60, 1 } })
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << ", sub-blocks of " << c.subBlock);
        engine().setSubBlockSize (c.subBlock);
        engine().startNote (c.note, 1.0f);
        // Lets the pan reach its target, so that one pair of gains holds for the whole measured
        // block.
        render (64);

        constexpr int n = 240;
        juce::AudioBuffer<float> out (2, n);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                out.setSample (ch, i, backgroundSample (i));

        voices[0]->renderNextBlock (out, 0, n);

        const float pan = engine().getPan();
        // Key 63 is a quarter octave above 60, so its pan of 0.25 gives gains of 0.15 and 0.25.
        const float gains[] = { 0.2f * (1.0f - pan), 0.2f * (1.0f + pan) };
        const float* mono = scratchBuffer (QuorrelVoice::monoBuffer);
        // With a length of 1 the start and the middle are the same sample, and the middle offset
        // is the one that remains.
        ASSERT_EQ (mono[0], c.subBlock == 1 ? QuorrelVoice::silentMiddle : QuorrelVoice::silentStart);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (bitsOf (out.getSample (ch, i)), bitsOf (backgroundSample (i) + mono[i] * gains[ch]))
                    << "channel " << ch << ", sample " << i;

        engine().reset();
    }
}

TEST_F (VoiceTest, AReleasedVoiceSleepsOnceSilentAndHeldOrDronedOnesDoNot)
{
    set (ID::SawAmp, 1.0f);
    set (ID::VCAModAmount, 1.0f);
    set (ID::ADSRSustain, 1.0f);
    set (ID::ADSRRelease, 0.005f);
    lastStarted = voices[0].get();

    engine().startNote (60, 1.0f);
    render (4800);
    EXPECT_TRUE (voices[0]->isVoiceActive());

    voices[0]->setReleasedNote (60);
    voices[0]->stopNote (0.0f, true);
    int rendered = 0;

    // The limit of one second ends the loop if the voice never falls asleep. The check below is
    // far stricter: it allows nine blocks of 512, or 4608 samples.
    while (voices[0]->isVoiceActive() && rendered < 48000)
    {
        render (512);
        rendered += 512;
    }

    EXPECT_FALSE (voices[0]->isVoiceActive());
    EXPECT_LT (rendered, 4800);
    // A sleeping voice has no note, which is reported as -1.
    EXPECT_EQ (engine().getCurrentNote(), -1);

    // An open amplifier keeps a voice without keys sounding.
    set (ID::VCAGain, 1.0f);
    engine().startNote (60, 1.0f);
    render (512);
    voices[0]->stopNote (0.0f, true);
    // 250 ms, well beyond the time in which the released voice above had to fall asleep.
    render (48000 / 4);
    EXPECT_TRUE (voices[0]->isVoiceActive());
}

TEST_F (VoiceTest, StereoOutputsGetBothSidesAndMonoTheirSumAtAnyBlockLength)
{
    // A twin voice in the same state renders the sides that the mono render must sum.
    tarnex::test::VoiceFixture twin;

    // The cast gives both pointers one type, which the braced list needs. Both voices get the same
    // calls in the same order, as any difference would break the exact comparison below.
    for (auto* f : { static_cast<tarnex::test::VoiceFixture*> (this), &twin })
    {
        f->set (ID::SawAmp, 1.0f);
        f->set (ID::VCAGain, 1.0f);
        f->set (ID::PanSpread, 1.0f);
        f->engine().startNote (67, 1.0f);
        f->render (512);   // settles the first block's ramps
    }

    for (const int n : { 1, 17, 8192, 20000 })
    {
        SCOPED_TRACE (n);
        juce::AudioBuffer<float> stereo (2, n), mono (1, n);
        stereo.clear();
        mono.clear();

        // Starts after the output buffers exist and is read before the twin's buffer is created,
        // so it covers the render alone.
        korvane::test::AllocationCounter counter;
        voices[0]->renderNextBlock (stereo, 0, n);
        EXPECT_EQ (counter.allocations(), 0u);

        juce::AudioBuffer<float> twinStereo (2, n);
        twinStereo.clear();
        twin.voices[0]->renderNextBlock (twinStereo, 0, n);

        double leftEnergy = 0.0, rightEnergy = 0.0;

        for (int i = 0; i < n; ++i)
        {
            ASSERT_TRUE (std::isfinite (stereo.getSample (0, i)));
            leftEnergy += stereo.getSample (0, i) * stereo.getSample (0, i);
            rightEnergy += stereo.getSample (1, i) * stereo.getSample (1, i);
        }

        // Shorter blocks hold too little of the wave for a fair comparison: one cycle of key 67 is
        // about 122 samples long.
        if (n >= 8192)
        {
            EXPECT_GT (rightEnergy, 2.0 * leftEnergy);   // note 67 sits right of centre
        }

        // One channel receives the sum of the voice's two sides.
        voices[0]->renderNextBlock (mono, 0, n);
        // The render adds to the buffer, so the first result has to go. This second render keeps
        // the twin level with the tested voice, which has also rendered twice by now.
        twinStereo.clear();
        twin.voices[0]->renderNextBlock (twinStereo, 0, n);

        for (int i = 0; i < n; ++i)
            ASSERT_EQ (mono.getSample (0, i), twinStereo.getSample (0, i) + twinStereo.getSample (1, i)) << i;
    }
}

} // namespace
