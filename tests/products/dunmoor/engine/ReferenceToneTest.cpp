/*
 * Runs the reference tone over small audio blocks and checks the shape of its triangle table, the
 * way it replaces the channels while switched on, and the way a tuning from the settings tree
 * takes effect. A changed tuning first waits as a pending value; the next processed block turns it
 * into the playing frequency and hands it to the voices of an attached synthesiser. A block
 * therefore has to run between setting a tuning and reading the new frequency.
 */
#include "SynthesiserTestRig.h"

#include "dunmoor/engine/ReferenceTone.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace dunmoor_synth_test;

namespace
{

struct ToneBlock
{
    // The buffer's memory starts uninitialised, so it is filled with a level that is neither
    // silence nor the tone's peak. Samples left alone can then be told from samples set to zero.
    explicit ToneBlock (int channels, int n, float fill = 0.3f) : buffer (channels, n)
    {
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), fill, n);
    }

    void run (Dunmoor::ReferenceTone& tone)
    {
        tone.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, buffer.getNumSamples());
    }

    std::vector<float> channel (int ch) const
    {
        return { buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples() };
    }

    juce::AudioBuffer<float> buffer;
};

TEST (ReferenceTone, TableIsOneTrianglePeriodStartingAtZero)
{
    Dunmoor::ReferenceTone tone (juce::ValueTree ("settings"));
    const auto& t = tone.getTable();
    ASSERT_EQ (t.size(), 65536u);

    struct Case { size_t index; float value; };
    // The period spans 65535 steps, so index 16384 lies a quarter of the way through, at the peak,
    // and 49151 three quarters through, at the trough.
    const Case cases[] = { { 0, 0.0f }, { 16384, 1.0f }, { 32767, 0.0f }, { 49151, -1.0f }, { 8192, 0.5f } };

    for (const auto& c : cases)
        EXPECT_NEAR (t[c.index], c.value, 1e-3f) << c.index;

    for (size_t i = 1; i < t.size(); ++i)
        ASSERT_LT (std::abs (t[i] - t[i - 1]), 5.0e-4f) << i;   // steps of 4/65535: no jumps
}

TEST (ReferenceTone, ReplacesEveryChannelWithTheSameTriangleWhileOn)
{
    juce::ValueTree settings ("settings");
    Dunmoor::ReferenceTone tone (settings);
    tone.prepare (44100.0);

    ToneBlock off (2, 512);
    off.run (tone);
    EXPECT_EQ (off.channel (0), std::vector<float> (512, 0.3f));   // off: untouched

    settings.setProperty ("referenceToneState", true, nullptr);

    for (const int channels : { 1, 2, 3 })
    {
        SCOPED_TRACE (channels);
        // The period of about 100.23 samples is not a whole number, so over one second the samples
        // drift across the wave and some land within 0.001 of the peak, though neighbours differ
        // by 4 * 0.7 / 100.23 = 0.028.
        ToneBlock on (channels, 44100);
        on.run (tone);
        const auto first = on.channel (0);

        for (int ch = 1; ch < channels; ++ch)
            EXPECT_EQ (on.channel (ch), first);

        // The increment counts 65536 entries a period while the table repeats after 65535, so the
        // tone sounds at 440 * 65536 / 65535 = 440.007 Hz.
        const auto period = 65535.0 / (65536.0 / 44100.0 * 440.0);   // about 100.2 samples
        EXPECT_NEAR (crossingFrequency (first, 44100.0), 44100.0 / period, 0.05);
        EXPECT_NEAR (*std::max_element (first.begin(), first.end()), 0.7f, 1e-3f);
        EXPECT_NEAR (*std::min_element (first.begin(), first.end()), -0.7f, 1e-3f);
    }

    // The phase runs on across blocks: two halves equal one whole.
    Dunmoor::ReferenceTone a (settings), b (settings);
    ToneBlock whole (1, 1000), half1 (1, 500), half2 (1, 500);
    whole.run (a);
    half1.run (b);
    half2.run (b);
    EXPECT_EQ (whole.buffer.getSample (0, 999), half2.buffer.getSample (0, 499));

    settings.setProperty ("referenceToneState", false, nullptr);
    ToneBlock back (2, 64);
    back.run (tone);
    EXPECT_EQ (back.channel (1), std::vector<float> (64, 0.3f));
}

TEST (ReferenceTone, StartsFromARestoredState)
{
    juce::ValueTree settings ("settings");
    settings.setProperty ("referenceToneState", true, nullptr);
    settings.setProperty ("referenceToneTuning", 432.0, nullptr);
    // Both properties are in the tree before the tone exists, so no change callback arrives for
    // them and the constructor has to read them itself.
    Dunmoor::ReferenceTone tone (settings);

    EXPECT_TRUE (tone.isEnabled());
    EXPECT_TRUE (tone.isTuningPending());
    ToneBlock block (1, 48000);
    block.run (tone);
    EXPECT_FLOAT_EQ (tone.getFrequency(), 432.0f);
    // No prepare call was made, so the tone runs at its initial rate of 44100 Hz.
    EXPECT_NEAR (crossingFrequency (block.channel (0), 44100.0), 432.0 * 65536.0 / 65535.0, 0.05);
}

TEST (ReferenceTone, DamagedTuningsAreIgnored)
{
    juce::ValueTree settings ("settings");
    Dunmoor::ReferenceTone tone (settings);
    // A valid value other than the initial 440 goes in first, so a bad value that reset the tuning
    // would show. The text abc converts to the number 0.
    settings.setProperty ("referenceToneTuning", 415.0, nullptr);

    for (const juce::var& bad : { juce::var (0.0), juce::var (-440.0), juce::var ("abc"),
                                 juce::var (std::numeric_limits<double>::quiet_NaN()),
                                 juce::var (std::numeric_limits<double>::infinity()) })
    {
        settings.setProperty ("referenceToneTuning", bad, nullptr);
        EXPECT_FLOAT_EQ (tone.getTuning(), 415.0f) << bad.toString();
    }

    ToneBlock block (1, 64);
    block.run (tone);
    EXPECT_FLOAT_EQ (tone.getFrequency(), 415.0f);
}

class ReferenceToneVoices : public ::testing::Test
{
protected:
    std::unique_ptr<SynthRig> holder = std::make_unique<SynthRig>();
    // Binds to the rig that holder owns, so holder has to be declared first.
    SynthRig& r = *holder;
    juce::ValueTree settings { "settings" };
};

TEST_F (ReferenceToneVoices, VoicesPlayConcertPitchUntilTheFirstTuningArrives)
{
    for (auto* v : r.synth.getVoiceList())
        EXPECT_EQ (v->getVoice().getOscillatorStage().getBank().referenceFrequency, 440.0f);

    r.useCleanSine();
    r.deliver (400);
    r.key (69, true);
    const auto out = r.render (9600);
    EXPECT_NEAR (crossingFrequency (tail (out.left, 2400), 48000.0), frequencyOf (stretched (69.0)), 0.5);
}

TEST_F (ReferenceToneVoices, NewTuningReachesTheToneAndEveryVoiceWithTheNextBlock)
{
    Dunmoor::ReferenceTone tone (settings);
    tone.setSynthesiser (&r.synth);
    tone.prepare (44100.0);

    ToneBlock block (2, 64);
    block.run (tone);
    settings.setProperty ("referenceToneTuning", 415.0, nullptr);   // from the message thread
    EXPECT_FLOAT_EQ (tone.getFrequency(), 440.0f);                   // not before the next block

    {
        // The counter lives just for the block that applies the waiting tuning, so passing it on
        // to the voices must not allocate.
        korvane::test::AllocationCounter counter;
        block.run (tone);
        EXPECT_EQ (counter.allocations(), 0u);
    }

    EXPECT_FLOAT_EQ (tone.getFrequency(), 415.0f);

    for (auto* v : r.synth.getVoiceList())
        EXPECT_EQ (v->getVoice().getOscillatorStage().getBank().referenceFrequency, 415.0f);

    r.useCleanSine();
    r.deliver (400);
    r.key (69, true);
    const auto out = r.render (9600);
    EXPECT_NEAR (crossingFrequency (tail (out.left, 2400), 48000.0), frequencyOf (stretched (69.0), 415.0), 0.5);

    // A new sample rate keeps the frequency.
    tone.prepare (96000.0);
    // 65536 / 96000 * 415 gives about 283.3 table entries a sample.
    EXPECT_FLOAT_EQ (tone.getIncrement(), 65536.0f / 96000.0f * 415.0f);
    settings.setProperty ("referenceToneState", true, nullptr);
    ToneBlock at96 (1, 96000);
    at96.run (tone);
    EXPECT_NEAR (crossingFrequency (at96.channel (0), 96000.0), 415.0 * 65536.0 / 65535.0, 0.05);
}

} // namespace
