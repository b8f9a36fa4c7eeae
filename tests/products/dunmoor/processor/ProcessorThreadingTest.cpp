/*
 * Drives one processor from three threads for about three seconds and then checks the counters and
 * flags they left. The two states differ in their tuning, 432 against 446, so the tuning found in
 * a later save tells which restore it reflects. The host thread finishes first and the audio
 * thread is stopped after it, so audio is requested during all of the host's work. Results pass
 * through atomics and are judged once both threads have been joined.
 */
#include "ProcessorFixture.h"

#include "dunmoor/processor/StateCodec.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

using namespace dunmoor_test;

namespace
{

// Leaves the tuning set on the processor. A blob made earlier is unaffected, since it holds bytes
// and not a view of the settings.
juce::MemoryBlock stateWithTuning (DunmoorAudioProcessor& processor, double tuning)
{
    processor.perInstanceSettings.setProperty ("referenceToneTuning", tuning, nullptr);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

double tuningIn (const juce::MemoryBlock& blob)
{
    const auto state = Dunmoor::StateCodec::read (blob.getData(), static_cast<int> (blob.getSize()));
    // A missing child or property reads as 0, which matches neither tuning, so a broken save
    // counts as stale too.
    return static_cast<double> (state.getChildWithName ("perInstanceSettings")["referenceToneTuning"]);
}

/** A host as demanding as real ones on Linux: its own thread sets every parameter (every
    modulator's shape and rate included) and restores and saves states, while an audio thread
    plays notes and JUCE's message thread (this one) runs the timers. Built for the thread
    sanitizer as well as the address sanitizer. */
TEST (ProcessorThreading, HostThreadAudioThreadAndMessageThreadTogether)
{
    korvane::test::ScopedDataRoot dataRoot;
    installFactoryPatches();

    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 128);

    const juce::MemoryBlock states[] = { stateWithTuning (*processor, 432.0), stateWithTuning (*processor, 446.0) };
    auto parameters = processor->juce::AudioProcessor::getParameters();
    ASSERT_GT (parameters.size(), 700);

    std::atomic<bool> stop { false }, hostDone { false }, audioFinite { true };
    std::atomic<int> blocks { 0 }, restores { 0 }, staleStates { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;

        for (int block = 0; ! stop.load(); ++block)
        {
            midi.clear();
            // A note starts every sixteenth block and is released eight blocks later. The modulo
            // makes the pitches cycle: block 0 gives 36, block 16 gives 52, block 32 gives 44 and
            // block 48 gives 36 again.
            const auto note = 36 + block % 24;
            if (block % 16 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            if (block % 16 == 8)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 3);

            processor->processBlock (buffer, midi);

            // Only a flag is set here, and it never returns to true, so one bad sample in any
            // block is remembered until the check at the end.
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        audioFinite = false;

            blocks = block + 1;
        }
    });

    std::thread host ([&]
    {
        std::mt19937 random (14);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::vector<int> order (static_cast<size_t> (parameters.size()));
        std::iota (order.begin(), order.end(), 0);
        const auto end = juce::Time::getMillisecondCounter() + 3000;

        for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
        {
            // A new order each round keeps the parameters from changing in one fixed sequence. The
            // seed is fixed, but the timing between the threads still varies from run to run.
            std::shuffle (order.begin(), order.end(), random);

            for (const auto index : order)
                parameters[index]->setValueNotifyingHost (value (random));

            // Alternating the states means that a save still showing the previous restore has the
            // other tuning and is counted.
            const auto& state = states[round % 2];
            processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            ++restores;

            // A state asked for right after a restore is that state.
            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            if (tuningIn (saved) != tuningIn (state))
                ++staleStates;
        }

        hostDone = true;
    });

    // This thread must keep the message loop turning. Going straight to join would block it, and
    // timers and posted messages would not run during the test.
    while (! hostDone.load())
        korvane::test::pumpMessagesFor (5);

    host.join();
    stop = true;
    audio.join();
    // Lets messages still queued by the host's last round run before anything is checked.
    korvane::test::pumpMessagesFor (50);

    EXPECT_GE (restores.load(), 2);
    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (staleStates.load(), 0);
    EXPECT_TRUE (audioFinite.load());

    // The instance still plays after all of it.
    processor->setStateInformation (states[0].getData(), static_cast<int> (states[0].getSize()));
    // The state restored above replaces the random values of the last round, which might have
    // silenced the instrument and made the level check meaningless.
    Renderer renderer { *processor, 128 };
    renderer.render (128 * 4);
    // The event time counts from the renderer's start, so a note at the current position begins
    // with this one-second stretch and not in the four blocks already rendered.
    const auto levels = renderer.render (48000, { { renderer.position, juce::MidiMessage::noteOn (1, 48, 0.9f) } });
    EXPECT_TRUE (levels.finite);
    EXPECT_GT (levels.rms, 1e-4);
}

} // namespace
