/*
 * Plays the whole processor block by block, as a host does, and measures the sound that comes out.
 * PlayedProcessor collects the left channel of each block in one long vector, so an index in it is
 * a time in samples since the start; onsets and pitch are read from there. The tests cover the
 * pitch wheel before a note, the timing of the first note and first sequencer step, and the note
 * order names. Each case builds a new instance, because several of these checks concern its very
 * first blocks.
 */
#include "support/ScopedDataRoot.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"
#include "tarnex/sequencer/Sequencer.h"

#include <TarnexBinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tarnex;

namespace
{
namespace ID = Tarnex::ParameterIDs;

constexpr int blockSize = 512;

/** A new instance through the processor, as a host plays it: blocks of 512 at one rate. */
struct PlayedProcessor
{
    explicit PlayedProcessor (double sampleRate) : rate (sampleRate)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // Takes the value in the parameter's own units and converts it, since the host-side setter
    // expects 0 to 1.
    void set (const juce::String& id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** One block with these messages at their offsets; its left channel is appended to `left`. */
    void play (std::initializer_list<std::pair<juce::MidiMessage, int>> messages = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (const auto& [message, offset] : messages)
            midi.addEvent (message, offset);

        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    void playFor (double seconds)
    {
        // Only whole blocks are played, rounded down: 0.05 s at 48000 Hz is 2400 samples, or 4.69
        // blocks, so 4 are played.
        for (int n = static_cast<int> (seconds * rate / blockSize); n > 0; --n)
            play();
    }

    /** The first sample from `from` on whose magnitude shows a note, or -1. */
    int onsetFrom (std::size_t from) const
    {
        // The result counts from `from`, not from the start of the recording. The threshold lies
        // 120 dB below full scale.
        for (auto i = from; i < left.size(); ++i)
            if (std::abs (left[i]) > 1.0e-6f)
                return static_cast<int> (i - from);

        return -1;
    }

    /** The pitch of the last `seconds` of what was played, from its rising zero crossings. */
    double recentPitch (double seconds) const
    {
        // At least `seconds` of sound must have been played already, or this unsigned subtraction
        // wraps round.
        const auto from = left.size() - static_cast<std::size_t> (seconds * rate);
        double first = -1.0, last = -1.0;
        int count = 0;

        for (auto i = from + 1; i < left.size(); ++i)
        {
            // A sample of exactly zero counts as the upper side, so a crossing is counted once and
            // the divisor below is greater than zero.
            if (left[i - 1] < 0.0f && left[i] >= 0.0f)
            {
                // Straight-line interpolation between the two samples: with -0.2 at index 10 and
                // 0.6 at index 11 the crossing is at 10 + 0.2 / 0.8 = 10.25.
                last = static_cast<double> (i - 1) + static_cast<double> (-left[i - 1]) / (left[i] - left[i - 1]);
                first = first < 0.0 ? last : first;
                ++count;
            }
        }

        // N crossings enclose N - 1 periods. With fewer than two there is no period to measure,
        // and the result is 0. The pitch is right only if the wave rises through zero once per
        // period.
        return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
    }

    // Declared before the processor, so it is in place when the processor is built and goes only
    // after it is destroyed.
    korvane::test::ScopedDataRoot root;
    double rate;
    TarnexAudioProcessor processor;
    std::vector<float> left;
};

/** The factory "Init" patch, with one parameter changed. */
juce::ValueTree initPatchWith (const juce::String& id, float value)
{
    int size = 0;
    const char* data = TarnexBinaryData::getNamedResource ("Init_xml", size);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    auto patch = juce::ValueTree::fromXml (*xml);
    // The child found here shares its data with patch, so setting the value changes the tree that
    // is returned.
    patch.getChildWithName ("parameter_data").getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
    return patch;
}

// Positive when the frequency lies above the reference; an octave is 1200 cents and a semitone
// 100.
double centsBetween (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

TEST (TarnexProcessorPlaying, AWheelMovedWhileNothingSoundsBendsTheNextNoteInEveryKeyboardMode)
{
    struct Mode { const char* name; float value; };
    const Mode modes[] = { { "Mono", 0.0f }, { "Legato", 1.0f }, { "Duo", 2.0f }, { "Poly", 3.0f } };

    for (const auto& mode : modes)
        for (const int wheel : { 16383, 0 })
            for (const bool patchLoadAfterWheel : { false, true })
            {
                SCOPED_TRACE (testing::Message() << mode.name << ", wheel " << wheel
                                                 << (patchLoadAfterWheel ? ", a patch loaded after the move" : ""));
                PlayedProcessor played (48000.0);
                played.set (ID::KeyboardMode, mode.value);
                played.play();

                // Sent while no note is held, so the bend has to be remembered until the note
                // below starts.
                played.play ({ { juce::MidiMessage::pitchWheel (1, wheel), 100 } });
                played.playFor (0.05);

                if (patchLoadAfterWheel)
                {
                    // The loaded patch carries the mode under test, because a plain Init would put
                    // its own keyboard mode back.
                    played.processor.getPatchManager().loadPatchFromTree (initPatchWith (ID::KeyboardMode, mode.value));
                    played.playFor (0.05);
                }

                // Note 69 is A at 440 Hz, the frequency the expected bend starts from.
                played.play ({ { juce::MidiMessage::noteOn (1, 69, 0.8f), 0 } });
                played.playFor (0.3);

                // The default bend range of 2 semitones, in the voice's 5461 units per bent semitone.
                const double bentOctaves = (wheel > 8192 ? 1.0 : -1.0) * 2.0 * 5461.0 / 65536.0;
                // 2 * 5461 / 65536 is 0.16666 octaves, or 199.99 cents, so the targets are about
                // 493.88 Hz up and 392.00 Hz down. Of the 29 blocks since the note began, only the
                // last 9600 samples are measured, which leaves out the first 109 ms with the
                // attack.
                EXPECT_NEAR (centsBetween (played.recentPitch (0.2), 440.0 * std::exp2 (bentOctaves)), 0.0, 1.0);
            }
}

TEST (TarnexProcessorPlaying, TheFirstNoteOfANewInstanceStartsAtItsOwnSample)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const int offset : { 0, 10, 511 })
        {
            // Offset 511 is the last sample of a block, so that note's sound can begin in the
            // block after it.
            SCOPED_TRACE (testing::Message() << rate << " Hz, note at " << offset);
            PlayedProcessor played (rate);
            played.set (ID::DistState, 0.0f);   // the voices alone
            played.play ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), offset } });
            played.play ({ { juce::MidiMessage::noteOff (1, 60), 100 } });
            const int first = played.onsetFrom (0) - offset;

            // A later note at the same offset gives the voice's own latency (filter, decimator).
            played.playFor (1.0);
            // Marks the start of the block that holds the second note, so both onsets are measured
            // from the start of their own block.
            const auto later = played.left.size();
            played.play ({ { juce::MidiMessage::noteOn (1, 60, 1.0f), offset } });
            // This block is needed for offset 511: with a latency of up to 8 samples the onset may
            // fall at 519, past the end of the first block.
            played.play();
            const int reference = played.onsetFrom (later) - offset;

            EXPECT_NEAR (first, reference, 1);
            // Also catches a note that never sounded, as onsetFrom then returns -1 and the
            // difference is negative.
            EXPECT_GE (reference, 0);
            EXPECT_LE (reference, 8);
        }
}

TEST (TarnexProcessorPlaying, TheFirstSequencerStepOfANewInstanceStartsWithTheNextBlock)
{
    for (const double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        PlayedProcessor played (rate);
        played.set (ID::DistState, 0.0f);
        played.set (ID::SeqArpMode, 0.0f);

        // Every step gets a velocity, so the first one played is audible. No MIDI note is sent, so
        // the sound found below comes from the sequencer.
        for (const auto& id : ID::stepVelocityIds)
            played.set (id, 100.0f);

        // The clock runs after the voices have rendered: its first step sounds from the next block.
        played.play();
        played.play();
        EXPECT_NEAR (played.onsetFrom (0), blockSize, 1);
    }
}

TEST (TarnexProcessorPlaying, TheNoteOrderTextFollowsTheSequencerModeEverywhere)
{
    const juce::StringArray arpeggiatorWords { "Up", "Down", "Up/Down", "Random" };
    const juce::StringArray sequencerWords { "Forwards", "Backwards", "Forwards/Backwards", "Random" };

    // The states are plain bytes and outlive the source, which is destroyed at the end of the
    // inner scope before the instances under test are built.
    juce::MemoryBlock arpState, offState;
    {
        PlayedProcessor source (48000.0);
        source.set (ID::SeqArpMode, 2.0f);
        source.processor.getStateInformation (arpState);
        source.set (ID::SeqArpMode, 1.0f);
        source.processor.getStateInformation (offState);
    }

    enum class Route { host, patch, state };
    struct Case { const char* name; Route route; float mode; };
    const Case cases[] = {
        { "Arp from the host", Route::host, 2.0f },      { "Seq from the host", Route::host, 0.0f },
        { "Arp from a patch", Route::patch, 2.0f },      { "Off from a patch", Route::patch, 1.0f },
        { "Arp from a saved state", Route::state, 2.0f }, { "Off from a saved state", Route::state, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlayedProcessor played (48000.0);
        auto& processor = played.processor;

        // Start from the other family of words, so that every case sees the words change.
        played.set (ID::SeqArpMode, c.mode == 2.0f ? 0.0f : 2.0f);

        if (c.route == Route::host)
            played.set (ID::SeqArpMode, c.mode);
        else if (c.route == Route::patch)
            processor.getPatchManager().loadPatchFromTree (initPatchWith (ID::SeqArpMode, c.mode));
        else
            processor.setStateInformation (c.mode == 2.0f ? arpState.getData() : offState.getData(),
                                           static_cast<int> (c.mode == 2.0f ? arpState.getSize() : offState.getSize()));

        // Stops the test if the mode itself did not arrive, since the words checked below depend
        // on it.
        ASSERT_EQ (processor.getValueTreeState().getParameter (ID::SeqArpMode)->getCurrentValueAsText(),
                   c.mode == 2.0f ? "Arp" : c.mode == 0.0f ? "Seq" : "Off");

        // Off uses the sequencer's words, so only mode 2 selects the arpeggiator's.
        const auto& expected = c.mode == 2.0f ? arpeggiatorWords : sequencerWords;
        auto* order = processor.getValueTreeState().getParameter (ID::SequencerNoteOrder);
        EXPECT_EQ (order->getAllValueStrings().joinIntoString (","), expected.joinIntoString (",")) << "an editor's list";

        // The same word must come from the parameter's text for a value, its current text and the
        // sequencer, and must convert back to the same normalised value.
        for (int v = 0; v < 4; ++v)
        {
            SCOPED_TRACE (v);
            played.set (ID::SequencerNoteOrder, static_cast<float> (v));
            EXPECT_EQ (order->getText (order->convertTo0to1 (static_cast<float> (v)), 1024), expected[v]);
            EXPECT_EQ (order->getCurrentValueAsText(), expected[v]);
            EXPECT_EQ (processor.getSequencer().getNoteOrderText (v), expected[v]);
            EXPECT_EQ (order->getValueForText (expected[v]), order->convertTo0to1 (static_cast<float> (v)));
        }
    }
}

} // namespace
