/*
 * Plays a MIDI phrase through the whole engine under its worst-case settings, for several sample
 * rates and host block lengths from 1 to 20000. The phrase is rendered into one buffer, host block
 * by host block, while allocations are counted; afterwards every sample is checked for range and
 * kind.
 */
#include "products/tarnex/engine/EngineFixture.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST (EngineBounds, AMidiPhraseStaysFiniteBoundedAndFreeOfDenormalsAtEveryBlockLength)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const int blockLength : { 1, 17, 64, 512, 8192, 20000 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength);
            tarnex::test::EngineFixture engine (rate);
            engine.setWorstCase();

            // Six keys held for a quarter second, a seventh stealing, then release into silence.
            const int length = static_cast<int> (rate * 0.75f);
            juce::MidiBuffer phrase;

            for (int k = 0; k < 6; ++k)
                phrase.addEvent (juce::MidiMessage::noteOn (1, 36 + 7 * k, static_cast<juce::uint8> (127)), 10 * k);

            phrase.addEvent (juce::MidiMessage::noteOn (1, 100, static_cast<juce::uint8> (90)), length / 8);
            phrase.addEvent (juce::MidiMessage::pitchWheel (1, 16383), length / 6);

            // The six keys of the chord, 36 + 7 * k, and the seventh are all released, a quarter
            // second in.
            for (const int note : { 36, 43, 50, 57, 64, 71, 100 })
                phrase.addEvent (juce::MidiMessage::noteOff (1, note), length / 3);

            juce::AudioBuffer<float> buffer (2, length);
            const int first = std::min (blockLength, length);
            // The first block stays outside the count, so only allocations in later blocks fail
            // the test.
            engine.processHostBlock (buffer, phrase, 0, first, 8);

            {
                korvane::test::AllocationCounter counter;

                for (int start = first; start < length; start += blockLength)
                    engine.processHostBlock (buffer, phrase, start, std::min (blockLength, length - start), 8);

                EXPECT_EQ (counter.allocations(), 0u);
            }

            float loudest = 0.0f;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (x)) << ch << ", " << i;
                    ASSERT_LE (std::abs (x), 64.0f) << ch << ", " << i;
                    // The test body sets no flush-to-zero mode itself.
                    ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << ch << ", " << i;
                    loudest = std::max (loudest, std::abs (x));
                }

            // Silence would satisfy every bound above, so the phrase must also be heard.
            EXPECT_GT (loudest, 0.01f);
        }
}

} // namespace
