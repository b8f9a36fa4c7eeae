/*
 * Checks that a patch can load in the background while the processor keeps playing. Each test gets
 * a fresh tiny library and a prepared processor, asks for a patch, then pumps the message queue,
 * since the finished patch is applied on the message thread. Audio blocks rendered in between show
 * what sounds before and after the change.
 */
#include "TinyLibrary.h"

#include "support/MessagePump.h"
#include "velotone/processor/StateIds.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace velotone_test;
namespace ids = velotone::stateIds;

class BackgroundLoading : public ::testing::Test
{
protected:
    // The library must be on disk before the processor is built, because the tests expect it to
    // start with "01 Flute" on layer A.
    BackgroundLoading()
    {
        folder.deleteRecursively();
        writeTinyLibrary (folder);
        processor = std::make_unique<VelotoneProLEAudioProcessor>();
        processor->prepareToPlay (44100.0, 256);
    }

    ~BackgroundLoading() override
    {
        processor.reset();
        folder.deleteRecursively();
    }

    /** The peak of a block that starts a note. */
    float playBlock()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.9f), 0);
        processor->processBlock (buffer, midi);
        return buffer.getMagnitude (0, 256);
    }

    // Pumping, not sleeping, is what lets a load end: the result arrives through the message queue
    // this thread serves. False means the load was still running at the timeout.
    bool finished() { return korvane::test::pumpMessagesUntil ([this] { return ! processor->isLoadingPatch(); }, 10000); }

    juce::File folder = libraryFolder();
    std::unique_ptr<VelotoneProLEAudioProcessor> processor;
};

TEST_F (BackgroundLoading, ThePresentSoundPlaysUntilTheNewPatchIsReadyAndTheCallDoesNotWait)
{
    ASSERT_EQ (processor->getLayerInstrument ("A"), "01 Flute");
    processor->loadPatchInBackground ("Pair", "Library");

    // No messages are pumped between the request and these checks, so the old state must still
    // hold however fast the loader is.
    EXPECT_TRUE (processor->isLoadingPatch());
    EXPECT_EQ (processor->getLayerInstrument ("B"), "") << "nothing is applied until the message thread gets it";
    EXPECT_FALSE (processor->patchInfo.hasProperty (ids::name));
    EXPECT_GT (playBlock(), 0.01f) << "the present instrument plays meanwhile";

    ASSERT_TRUE (finished());
    EXPECT_EQ (processor->getLayerInstrument ("B"), "Stereo");
    EXPECT_EQ (processor->patchInfo[ids::name].toString(), "Pair");
    EXPECT_EQ (processor->patchInfo[ids::library].toString(), "Library");
    EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue ("LayerBTune")->load(), 12.0f);
    EXPECT_FLOAT_EQ (processor->getPatchLoadProgress(), 1.0f);
    EXPECT_GT (playBlock(), 0.01f);
}

TEST_F (BackgroundLoading, TheNewestRequestWinsAndAnUnknownPatchChangesNothing)
{
    processor->loadPatchInBackground ("Pair", "Library");
    processor->loadPatchInBackground ("01 Flute", "Library");
    ASSERT_TRUE (finished());
    EXPECT_EQ (processor->patchInfo[ids::name].toString(), "01 Flute");
    EXPECT_EQ (processor->getLayerInstrument ("B"), "") << "the patch applied is the newest, and only it";

    // Each round leaves one half of the request valid, so a wrong patch name and a wrong library
    // name are tried separately.
    for (const auto& [patch, library] : { std::pair { "No Such Patch", "Library" }, { "Pair", "No Such Library" } })
    {
        SCOPED_TRACE (patch);
        processor->loadPatchInBackground (patch, library);
        ASSERT_TRUE (finished());
        EXPECT_EQ (processor->patchInfo[ids::name].toString(), "01 Flute");
        EXPECT_EQ (processor->getLayerInstrument ("A"), "01 Flute");
    }
}

TEST_F (BackgroundLoading, AProcessorGoingWhileAPatchLoadsStopsItsLoader)
{
    // The patch alternates while the pumping time cycles through 0, 1 and 2, so processors go away
    // at different stages of a load.
    for (int i = 0; i < 20; ++i)
    {
        auto other = std::make_unique<VelotoneProLEAudioProcessor>();
        other->loadPatchInBackground (i % 2 == 0 ? "Pair" : "Partial", "Library");
        korvane::test::pumpMessagesFor (i % 3);
        other.reset(); // nothing is applied to a processor that is gone
    }

    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (processor->getLayerInstrument ("A"), "01 Flute");
}

} // namespace
