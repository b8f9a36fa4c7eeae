/*
 * Plays one short phrase through the default patch at several sample rates and block sizes, and
 * checks that the level hardly depends on the block size and that processing allocates no memory
 * once the first block is done. Each render uses a new processor, so no state carries over from
 * one block size to the next. The 512-sample render at the same rate is the reference.
 */
#include "ProcessorFixture.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace dunmoor_test;

namespace
{

struct RenderResult
{
    Levels levels;
    std::size_t allocationsAfterFirstBlock = 0;
};

// A short bass phrase with an overlap, through the default patch, as a host would play it.
RenderResult renderPhrase (double sampleRate, int blockSize)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto at = [sampleRate] (double seconds) { return static_cast<juce::int64> (seconds * sampleRate); };
    // Note 48 starts 0.02 s before 43 is released; this is the overlap.
    const std::vector<std::pair<juce::int64, juce::MidiMessage>> events {
        { at (0.00), juce::MidiMessage::noteOn (1, 36, 0.9f) },  { at (0.10), juce::MidiMessage::noteOff (1, 36) },
        { at (0.12), juce::MidiMessage::noteOn (1, 43, 0.7f) },  { at (0.20), juce::MidiMessage::noteOn (1, 48, 0.8f) },
        { at (0.22), juce::MidiMessage::noteOff (1, 43) },       { at (0.30), juce::MidiMessage::noteOff (1, 48) },
    };
    const auto total = static_cast<int> (at (0.4));

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    RenderResult result;

    for (int position = 0, blockIndex = 0; position < total; position += blockSize, ++blockIndex)
    {
        const auto n = std::min (blockSize, total - position);
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, static_cast<int> (when - position));

        {
            // The counter lives just around processBlock, so filling the MIDI buffer and resizing
            // the audio are not counted.
            korvane::test::AllocationCounter counter;
            processor->processBlock (buffer, midi);
            // The first block may still allocate. Even at 8192 samples and 44.1 kHz, 17640 frames
            // make three blocks, so two are left to check.
            if (blockIndex > 0)
                result.allocationsAfterFirstBlock += counter.allocations();
        }

        result.levels = measure (buffer, result.levels);
    }

    // measure left a sum of squares over both channels, hence twice the frame count.
    result.levels.rms = std::sqrt (result.levels.rms / (2.0 * total));
    return result;
}

class RenderTest : public ::testing::TestWithParam<double>
{
protected:
    korvane::test::ScopedDataRoot dataRoot;
    // The data root member is constructed before SetUp runs, so it is in place when the patches
    // are copied.
    void SetUp() override { installFactoryPatches(); }
};

TEST_P (RenderTest, PhraseSoundsAlikeAtEveryBlockSizeWithoutAllocating)
{
    const auto rate = GetParam();
    const auto reference = renderPhrase (rate, 512);
    ASSERT_TRUE (reference.levels.finite);
    ASSERT_GT (reference.levels.rms, 1.0e-3);

    for (const int blockSize : { 1, 17, 64, 512, 8192 })
    {
        SCOPED_TRACE (blockSize);
        const auto result = renderPhrase (rate, blockSize);
        EXPECT_TRUE (result.levels.finite);
        // A loose ceiling of about +12 dB over full scale, there to catch a runaway level.
        EXPECT_LT (result.levels.peak, 4.0f);
        // Within 1 dB of the reference: sub-blocks restart at every host block, nothing else differs.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (result.levels.rms / reference.levels.rms), 0.0, 1.0);
        EXPECT_EQ (result.allocationsAfterFirstBlock, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, RenderTest, ::testing::Values (44100.0, 48000.0, 96000.0));

} // namespace
