#include "TestSynth.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

// Stop on a transport halt without tails: every voice cut, the stack emptied.
void cutAllNotes (TestSynth& synth)
{
    synth.setAllVoicesRetrigger();
    synth.stopAllVoices (false);
    synth.clearNoteStack();
}

TEST (SynthesiserBaseRealtime, NotePathAndTransportStopAllocateNothing)
{
    SynthFixture f (16, 16);

    // Built before counting: a block with more keys than voices (stealing), releases in
    // every mode, and more note-ons than the stack holds.
    juce::MidiBuffer block, overflow;
    for (int i = 0; i < 40; ++i)
        block.addEvent (juce::MidiMessage::noteOn (1 + i % 3, 30 + i, (juce::uint8) (20 + i)), i);
    for (int i = 0; i < 40; i += 2)
        block.addEvent (juce::MidiMessage::noteOff (1 + i % 3, 30 + i), 40 + i);
    block.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 90);
    block.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 91);

    const int overflowCount = SynthesiserBase::noteStackCapacity + 20;
    for (int i = 0; i < overflowCount; ++i)
        overflow.addEvent (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 100), i);

    juce::AudioBuffer<float> audio (2, 512);

    // JUCE keeps array storage with malloc, which the counter does not see: a stack that
    // released or reallocated its storage shows up as moved elements instead.
    const auto* storage = f.synth.noteStack.begin();
    ASSERT_NE (storage, nullptr);

    {
        AllocationCounter counter;

        for (const int mode : { 0, 1, 2 })
        {
            f.synth.setKeyboardMode (mode);
            f.synth.renderNextBlock (audio, block, 0, audio.getNumSamples());
            cutAllNotes (f.synth);
        }

        f.synth.unisonEnabled = true;
        f.synth.renderNextBlock (audio, block, 0, audio.getNumSamples());
        f.synth.unisonEnabled = false;

        f.synth.setKeyboardMode (SynthesiserBase::monoRetrigger);
        f.synth.renderNextBlock (audio, overflow, 0, audio.getNumSamples());
        f.synth.releaseNote (1, (overflowCount - 1) % 128);
        cutAllNotes (f.synth);

        // The storage survives the clear: filling the stack again costs nothing.
        f.synth.renderNextBlock (audio, overflow, 0, audio.getNumSamples());

        EXPECT_EQ (counter.allocations(), 0u);
    }

    // A full stack makes room by dropping its oldest entries.
    ASSERT_EQ (f.synth.noteStack.size(), SynthesiserBase::noteStackCapacity);
    EXPECT_EQ (f.synth.noteStack.getLast().getNoteNumber(), (overflowCount - 1) % 128);
    EXPECT_EQ (f.synth.noteStack.getFirst().getNoteNumber(), (overflowCount - SynthesiserBase::noteStackCapacity) % 128);

    EXPECT_EQ (f.synth.noteStack.begin(), storage);

    cutAllNotes (f.synth);
    EXPECT_TRUE (f.synth.noteStack.isEmpty());
    for (auto* voice : f.voices)
    {
        EXPECT_FALSE (voice->isVoiceActive());
        EXPECT_TRUE (voice->retrigger);
    }
}

} // namespace
} // namespace korvane::test
