/*
 * Runs the whole audio processor as a host would: it prepares it, feeds blocks of MIDI and audio,
 * and judges what comes out. The phrase helper turns timed notes into blocks of a chosen size and
 * gathers loudness, peak, finiteness and heap allocations for the tests to compare. The other
 * tests move a fake play head, prepare twice, start under another plug-in wrapper, and pass saved
 * state between two instances. Each test first opens a scoped data root, which has to outlive the
 * processors that read and write settings under it.
 */
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/engine/Synthesiser.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tarnex;

namespace
{
namespace IDs = Tarnex::IDs;

/** A host transport the test moves by hand. */
struct TestPlayHead final : juce::AudioPlayHead
{
    // Returns a copy of info as it stands at the call, so a change the test makes between two
    // blocks is visible from the next query on.
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// What one rendered phrase measured. The figures cover both channels and the full 1.5 seconds, so
// results from different block sizes can be compared directly.
struct PhraseResult
{
    double rms = 0.0;
    float peak = 0.0f;
    bool finite = true;
    std::size_t allocationsAfterFirstBlock = 0;
};

/** A short phrase (a chord, a melody over it, releases) at this rate and block size. */
PhraseResult playPhrase (juce::AudioProcessor& processor, double rate, int blockSize)
{
    // The rate and block size are announced before prepareToPlay, the order in which a host does
    // it, so getSampleRate and getBlockSize already agree during preparation.
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    // The length depends on the rate alone: 66150 samples at 44.1 kHz for any block size, so each
    // run renders the same stretch of music.
    const auto total = static_cast<int> (rate * 1.5);
    struct Event { double seconds; juce::MidiMessage message; };
    const Event events[] = {
        { 0.0, juce::MidiMessage::noteOn (1, 48, 0.8f) }, { 0.0, juce::MidiMessage::noteOn (1, 55, 0.8f) },
        { 0.1, juce::MidiMessage::noteOn (1, 64, 0.9f) }, { 0.4, juce::MidiMessage::noteOff (1, 64) },
        { 0.5, juce::MidiMessage::noteOn (1, 67, 0.7f) }, { 0.9, juce::MidiMessage::noteOff (1, 67) },
        { 1.0, juce::MidiMessage::noteOff (1, 48) }, { 1.0, juce::MidiMessage::noteOff (1, 55) },
    };

    // Audio and MIDI storage is reserved here, ahead of the allocation counter, so that the test's
    // own buffers do not add to the count.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    PhraseResult result;
    double sum = 0.0;

    // A first, silent block takes the default patch in, so every block size starts alike.
    {
        juce::AudioBuffer<float> first (2, 512);
        processor.processBlock (first, midi);
    }

    // Counting starts after the preparation and the first block, which may allocate. From here on,
    // the event handling and buffer resizing in this loop must stay off the heap as well.
    korvane::test::AllocationCounter counter;

    for (int start = 0; start < total; start += blockSize)
    {
        // The last block is cut to what remains: 66150 samples in blocks of 512 leave 102. The
        // final true in setSize keeps the existing storage, so shrinking does not allocate.
        const int n = std::min (blockSize, total - start);
        buffer.setSize (2, n, false, false, true);
        midi.clear();

        for (const auto& e : events)
        {
            // Event times become absolute samples and then offsets in the block that holds them.
            // At 44.1 kHz, 0.5 s is sample 22050; with blocks of 512 it falls in the block
            // starting at 22016, at offset 34. The half-open range puts an event on a boundary
            // into the later block, once.
            const auto at = static_cast<int> (e.seconds * rate);
            if (at >= start && at < start + n)
                midi.addEvent (e.message, at - start);
        }

        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float v = buffer.getSample (c, i);
                // Once false, this stays false. It is needed beside the peak because std::max
                // keeps its first argument when the second is NaN, so a NaN would not show up
                // there.
                result.finite = result.finite && std::isfinite (v);
                result.peak = std::max (result.peak, std::abs (v));
                sum += static_cast<double> (v) * v;
            }
    }

    result.allocationsAfterFirstBlock = counter.allocations();
    // The sum holds both channels, hence the division by twice the length.
    result.rms = std::sqrt (sum / (2.0 * total));
    return result;
}

TEST (TarnexProcessor, APhraseIsEquallyLoudAtEveryBlockSizeAndAllocatesNothing)
{
    korvane::test::ScopedDataRoot root;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Zero means not yet measured. The block size of 512 comes first in the list, so at each
        // rate its loudness becomes the one the others are held to.
        double reference = 0.0;

        for (const int block : { 512, 1, 17, 64, 8192 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << block);
            // createPluginFilter hands over ownership. A new instance for each run keeps tails and
            // voices of one block size out of the next.
            std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
            const auto result = playPhrase (*processor, rate, block);

            EXPECT_TRUE (result.finite);
            EXPECT_GT (result.rms, 1.0e-3);
            EXPECT_LT (result.peak, 8.0f);
            EXPECT_EQ (result.allocationsAfterFirstBlock, 0u);

            // A tolerance of 0.5 dB allows about 6 percent difference in RMS, since block
            // boundaries may shift the sound slightly but not its loudness.
            if (reference == 0.0)
                reference = result.rms;
            else
                EXPECT_NEAR (20.0 * std::log10 (result.rms / reference), 0.0, 0.5) << "dB against blocks of 512";
        }
    }
}

TEST (TarnexProcessor, TheHostTransportDrivesTempoAndAHardStopSilencesTheBlock)
{
    struct Case
    {
        double hostBpm;
        double tempo;
    };

    // Zero and negative host tempos must give 120. The middle value goes through float on purpose:
    // the float nearest to 133.33 is about 1.8e-6 away from it, more than the 1e-6 tolerance used
    // below.
    const Case cases[] = { { 0.0, 120.0 }, { 133.33, static_cast<double> (133.33f) }, { -4.0, 120.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostBpm);
        korvane::test::ScopedDataRoot root;
        TarnexAudioProcessor processor;
        // With the tail-off setting disabled, a transport stop has to cut the sound instead of
        // letting releases ring out.
        processor.getUserState()->setProperty (IDs::tailOffOnTransportStop, false, nullptr);
        TestPlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);

        head.info.setBpm (c.hostBpm);
        head.info.setIsPlaying (true);
        head.info.setPpqPosition (0.0);
        head.info.setTimeInSamples (0);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        processor.processBlock (buffer, midi);

        // With the block above this makes 21 blocks, 5376 samples or 112 ms, which gives the note
        // time to become audible. The magnitude is then read from the last block only.
        for (int i = 0; i < 20; ++i)
            processor.processBlock (buffer, midi);

        EXPECT_GT (buffer.getMagnitude (0, 256), 1.0e-4f);
        // The tempo is polled while messages are pumped, because it need not be in the processor
        // data as soon as processBlock returns.
        EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&]
            { return std::abs (static_cast<double> (processor.getProcessorData()[IDs::globalTempo]) - c.tempo) < 1.0e-6; }));

        head.info.setIsPlaying (false);
        // The first block meets the stop and may still carry the end of the sound. Only the second
        // one is measured.
        processor.processBlock (buffer, midi);
        processor.processBlock (buffer, midi);
        EXPECT_LT (buffer.getMagnitude (0, 256), 1.0e-4f) << "a hard stop ends all sound";
    }
}

TEST (TarnexProcessor, PreparingTwiceKeepsSixVoicesAndTheAaxStartLoadsNoPatch)
{
    korvane::test::ScopedDataRoot root;
    {
        TarnexAudioProcessor processor;
        // Preparing again at another rate and size must reuse the voices: a synthesiser that added
        // its six each time would report twelve.
        processor.prepareToPlay (44100.0, 128);
        processor.prepareToPlay (96000.0, 512);
        EXPECT_EQ (processor.getSynthesiser().getNumVoices(), 6);
        EXPECT_EQ (processor.getPatchManager().getCurrentPatchName(), TarnexAudioProcessor::defaultPatchName);
        EXPECT_EQ (processor.getValueTreeState().processor.getParameters().size(), 628);
        EXPECT_FLOAT_EQ (processor.getControllerManager().getModWheelFactor(), 0.1f) << "sensitivity 0 from the settings";
    }

    // The wrapper type is a process-wide static. It is set before the processor is constructed,
    // since the patch is chosen during construction, and is put back afterwards so that later
    // tests do not run as AAX.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    {
        TarnexAudioProcessor processor;
        EXPECT_TRUE (processor.getPatchManager().getCurrentPatchName().isEmpty());
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

TEST (TarnexProcessor, StateRoundTripsAndGarbageChangesNothing)
{
    korvane::test::ScopedDataRoot root;
    TarnexAudioProcessor source;
    auto* cutoff = source.getValueTreeState().getParameter ("VCFFreq");
    cutoff->setValueNotifyingHost (0.25f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    EXPECT_TRUE (Tarnex::Paths::propertiesFile().existsAsFile()) << "saving writes the properties file too";

    TarnexAudioProcessor target;
    // The pointer belongs to target and is read again after each restore, so the last check sees
    // what the two bad states left behind.
    auto* restored = target.getValueTreeState().getParameter ("VCFFreq");
    target.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (restored->getValue(), 0.25f, 1.0e-4f);

    // Two kinds of damage are tried: 12 bytes that were never a state, counting the terminating
    // zero, and a real state cut off after 8 bytes. Both must leave the restored 0.25 in place.
    const char junk[] = "not a state";
    target.setStateInformation (junk, static_cast<int> (sizeof (junk)));
    target.setStateInformation (saved.getData(), 8);
    EXPECT_NEAR (restored->getValue(), 0.25f, 1.0e-4f);
}

} // namespace
