/*
 * Runs the standalone holder against a test audio device and checks the audio path, the stored
 * settings, state files and the replacement of the processor. Making a holder opens the device; a
 * delivered block goes through the size enforcer, which hands it to the holder in pieces that are
 * recorded and then passed on to the real callback. Settings live in a properties file that the
 * fixture owns and the holder gets by pointer, so a test ends its holder before it reopens the
 * file. Tests of stored values make a second holder and look at what it restored.
 */
#include "StandaloneTestSupport.h"
#include "standalone/StandalonePluginHolder.h"
#include "standalone/StandaloneSettingsFile.h"
#include "support/AllocationCounter.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <array>

namespace korvane::test
{
namespace
{

// What one piece looked like when it reached the holder. The pointer is kept to compare addresses,
// which shows where in the device's buffer the piece began.
struct Call
{
    int numSamples;
    int numOutputs;
    const float* firstOutput;
};

/** The holder, recording each piece its enforcer hands on and each warning it shows. */
class RecordingHolder final : public StandalonePluginHolder
{
public:
    using StandalonePluginHolder::StandalonePluginHolder;

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override
    {
        // Later calls are counted but not stored. The array has a fixed size because this runs on
        // the path that must not allocate, and the allocation test makes more than 16 calls.
        if (numCalls < calls.size())
            calls[numCalls] = { numSamples, numOutputs, numOutputs > 0 ? outputs[0] : nullptr };
        ++numCalls;
        StandalonePluginHolder::audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
    }

    // Both accessors expect a test device to be open and a processor to exist; they go to the
    // current object each time, so they stay right after the processor is replaced.
    TestAudioDevice& device() { return *dynamic_cast<TestAudioDevice*> (getDeviceManager().getCurrentAudioDevice()); }
    StandaloneTestProcessor& testProcessor() { return *dynamic_cast<StandaloneTestProcessor*> (getProcessor()); }

    std::array<Call, 16> calls {};
    size_t numCalls = 0;
    juce::StringArray warnings;

protected:
    // Kept as "title: message", so that a test can compare the whole text.
    void showWarning (const juce::String& title, const juce::String& message) override { warnings.add (title + ": " + message); }
};

struct HolderFixture : ::testing::Test
{
    // The announced size is static and would otherwise carry over into later tests.
    ~HolderFixture() override { TestAudioDevice::announcedBufferSize = 256; }

    std::unique_ptr<RecordingHolder> makeHolder (int announced = 256)
    {
        // Has to be set before the holder is made, because the holder opens the device while it is
        // constructed.
        TestAudioDevice::announcedBufferSize = announced;
        return std::make_unique<RecordingHolder> (options, settings.get());
    }

    void reopenSettings()
    {
        // Writes the changes to disk and reads them back through a new object, so the checks that
        // follow see the file and not values in memory. End a holder made earlier first: it was
        // given a pointer to the old object.
        settings->saveIfNeeded();
        settings = StandaloneSettingsFile::open (options.applicationName);
    }

    // The order of these members matters: the data root must be in place before the settings open
    // inside it, and the options must exist to give the name. They are destroyed the other way
    // round.
    ScopedDataRoot dataRoot;
    StandaloneOptions options = makeTestOptions();
    std::unique_ptr<juce::PropertiesFile> settings = StandaloneSettingsFile::open (options.applicationName);
};

TEST_F (HolderFixture, DeviceBlocksReachTheProcessorInPiecesOfTheAnnouncedSize)
{
    struct Case
    {
        int announced, delivered;
        std::vector<int> pieces;
    };

    // 300 is split into one full piece of 256 and a rest of 44, and 100 fits into one piece. An
    // announced size of 0 gives no limit to split by, so the block goes through whole. An empty
    // block makes no call at all.
    for (const auto& c : { Case { 256, 1024, { 256, 256, 256, 256 } }, Case { 256, 300, { 256, 44 } },
                           Case { 256, 100, { 100 } }, Case { 0, 1024, { 1024 } }, Case { 256, 0, {} } })
    {
        SCOPED_TRACE (juce::String (c.announced) + " announced, " + juce::String (c.delivered) + " delivered");
        auto holder = makeHolder (c.announced);
        auto& device = holder->device();
        ASSERT_TRUE (device.isPlaying());

        {
            // A device that announced no size once made the splitting loop spin for ever.
            const HangGuard guard (std::chrono::seconds (10), "splitting a device block");
            device.deliver (c.delivered);
        }

        ASSERT_EQ (holder->numCalls, c.pieces.size());
        int position = 0;

        for (size_t i = 0; i < c.pieces.size(); ++i)
        {
            EXPECT_EQ (holder->calls[i].numSamples, c.pieces[i]);
            EXPECT_EQ (holder->calls[i].numOutputs, 2);
            // Pieces are windows into the device's own buffer and not copies: for 1024 samples
            // they start at 0, 256, 512 and 768.
            EXPECT_EQ (holder->calls[i].firstOutput, device.getOutput (0) + position);
            position += c.pieces[i];
        }
    }
}

TEST_F (HolderFixture, TheEnforcerUsesNoMoreChannelPointersThanTheCallBrings)
{
    auto holder = makeHolder();
    auto& device = holder->device();
    // A second enforcer around the same holder, called by hand so that the test can choose the
    // channel array itself.
    StandalonePluginHolder::CallbackMaxSizeEnforcer sizeEnforcer (*holder);
    sizeEnforcer.audioDeviceAboutToStart (&device); // two outputs open

    // Filled with ones, so that zeros later on prove the buffer was cleared and not just left
    // alone.
    std::vector<float> left (512, 1.0f), right (512, 1.0f), third (512, 1.0f);

    // One output where two were opened: silence, and nothing reaches the processor.
    float* one[] = { left.data() };
    sizeEnforcer.audioDeviceIOCallbackWithContext (nullptr, 0, one, 1, 512, {});
    EXPECT_EQ (holder->numCalls, 0u);
    EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (left.data(), 512), juce::Range<float> (0.0f, 0.0f));

    // Three: the processor gets the two it was prepared for, the third is cleared.
    float* three[] = { left.data(), right.data(), third.data() };
    sizeEnforcer.audioDeviceIOCallbackWithContext (nullptr, 0, three, 3, 512, {});
    // 512 samples at an announced size of 256 make two pieces, so the second one starts at sample
    // 256.
    ASSERT_EQ (holder->numCalls, 2u);
    EXPECT_EQ (holder->calls[0].numOutputs, 2);
    EXPECT_EQ (holder->calls[1].firstOutput, left.data() + 256);
    EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (third.data(), 512), juce::Range<float> (0.0f, 0.0f));
}

TEST_F (HolderFixture, TheAudioPathAllocatesNothing)
{
    auto holder = makeHolder (256);
    auto& device = holder->device();
    device.deliver (1024); // the device manager sizes its own scratch buffer on the first call

    AllocationCounter counter;
    // Switches between blocks split into four pieces and blocks split into 256 and 44, so that a
    // change of block size is covered as well.
    for (int i = 0; i < 8; ++i)
        device.deliver (i % 2 == 0 ? 1024 : 300);

    EXPECT_EQ (counter.allocations(), 0u);
}

TEST_F (HolderFixture, AFirstStartOpensTheDefaultOutputAndTheSettingsKeepTheDeviceStateAfterward)
{
    {
        // The inner block ends the holder before the settings are checked, so they are seen as it
        // leaves them.
        auto holder = makeHolder();
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getName(), "Test Output");
        EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 2);
        EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 0);
        EXPECT_FALSE (holder->hasFeedbackRisk());
        EXPECT_TRUE (holder->getAudioDeviceError().isEmpty());
    }

    EXPECT_TRUE (settings->containsKey ("shouldMuteInput"));
    EXPECT_TRUE (settings->containsKey ("audioSetup"));
    EXPECT_EQ (settings->getValue ("audioSetup"), ""); // no setup was chosen
    // Ending a holder does not store the processor's state; that takes a call to
    // savePluginState().
    EXPECT_FALSE (settings->containsKey ("filterState"));

    reopenSettings();
    // The fallback is false, so true can come only from the stored value.
    EXPECT_TRUE (settings->getBoolValue ("shouldMuteInput", false));
    EXPECT_FALSE (settings->containsKey ("filterState"));
}

TEST_F (HolderFixture, AChosenDeviceSetupIsStoredAndComesBack)
{
    {
        auto holder = makeHolder();
        auto setup = holder->getDeviceManager().getAudioDeviceSetup();
        setup.sampleRate = 48000.0;
        // The second argument marks the setup as the user's choice. The device manager has a setup
        // to store only after such a choice; without it "audioSetup" would stay empty, as in the
        // test before.
        ASSERT_TRUE (holder->getDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
    }

    reopenSettings();
    EXPECT_TRUE (settings->getValue ("audioSetup").contains ("DEVICESETUP"));

    auto holder = makeHolder();
    EXPECT_EQ (holder->getDeviceManager().getCurrentAudioDevice()->getCurrentSampleRate(), 48000.0);
}

TEST_F (HolderFixture, TheStoredProcessorStateIsRestoredOnlyWhenItDecodes)
{
    {
        auto holder = makeHolder();
        holder->testProcessor().value = 42;
        holder->savePluginState();
    }
    // The temporary holder lives until the end of the statement, so its processor is still there
    // when the value is read.
    EXPECT_EQ (makeHolder()->testProcessor().value, 42);

    // In JUCE's own base64 form the number before the dot is the count of bytes, so "0." decodes,
    // but to no data. A new processor starts at 0, which shows that nothing was restored.
    for (const auto* stored : { "", "not base64 at all!", "0." })
    {
        SCOPED_TRACE (stored);
        settings->setValue ("filterState", stored);
        EXPECT_EQ (makeHolder()->testProcessor().value, 0);
    }
}

TEST_F (HolderFixture, AMissingMuteSettingReadsAsMuted)
{
    // Stored as false first, to show that the setting is read at all; otherwise the true below
    // could be a fixed value.
    settings->setValue ("shouldMuteInput", false);
    EXPECT_FALSE ((bool) makeHolder()->getMuteInputValue().getValue());

    settings->removeValue ("shouldMuteInput");
    EXPECT_TRUE ((bool) makeHolder()->getMuteInputValue().getValue());
}

TEST_F (HolderFixture, AStateFileRestoresTheStateAndBadFilesWarnWithoutChangingIt)
{
    // Nothing in this test creates the folder before the first save into it.
    const auto folder = dataRoot.root().getChildFile ("states");
    const auto file = folder.getChildFile ("sound.state");

    auto holder = makeHolder();
    holder->testProcessor().value = 7;
    ASSERT_TRUE (holder->saveStateToFile (file));
    // Changed after saving, so that the 7 below has to come from the file.
    holder->testProcessor().value = 1;
    ASSERT_TRUE (holder->loadStateFromFile (file));
    EXPECT_EQ (holder->testProcessor().value, 7);
    EXPECT_TRUE (holder->warnings.isEmpty());

    const auto empty = folder.getChildFile ("empty.state");
    ASSERT_TRUE (empty.replaceWithText (""));
    const auto foreign = folder.getChildFile ("foreign.state");
    ASSERT_TRUE (foreign.replaceWithText ("some other program's file"));

    // A folder, a missing file and an empty file give nothing to read. The foreign file can be
    // read, but it is not 8 bytes with the right tag, so the check in the options refuses it. All
    // four show the same warning.
    for (const auto& bad : { folder, folder.getChildFile ("missing.state"), empty, foreign })
    {
        SCOPED_TRACE (bad.getFullPathName());
        holder->warnings.clear();
        holder->testProcessor().value = 3;
        EXPECT_FALSE (holder->loadStateFromFile (bad));
        EXPECT_EQ (holder->testProcessor().value, 3);
        EXPECT_EQ (holder->warnings, juce::StringArray ("Error whilst loading: Couldn't read from the specified file!"));
    }
}

TEST_F (HolderFixture, ASaveThatCannotBeWrittenWarnsAndKeepsTheOldFile)
{
    const auto file = dataRoot.root().getChildFile ("old.state");
    ASSERT_TRUE (file.replaceWithText ("old"));

    // A processor whose state is empty would otherwise delete the file.
    struct EmptyState final : StandaloneTestProcessor
    {
        void getStateInformation (juce::MemoryBlock& destination) override { destination.reset(); }
    };
    // The factory is replaced before the holder is made, since the holder creates its processor
    // through the options it is given.
    options.createProcessor = [] { return new EmptyState(); };
    auto holder = makeHolder();
    EXPECT_FALSE (holder->saveStateToFile (file));
    EXPECT_EQ (file.loadFileAsString(), "old");

    options = makeTestOptions();
    // A new holder with the normal processor, which has a state to write, so the failure below
    // comes from the target. It also starts with no warnings, so exactly one is expected.
    holder = makeHolder();
    EXPECT_FALSE (holder->saveStateToFile (dataRoot.root())); // a folder
    EXPECT_EQ (holder->warnings, juce::StringArray ("Error whilst saving: Couldn't write to the specified file!"));
}

TEST_F (HolderFixture, TheLastStateFileIsRememberedAndDefaultsToTheDocumentsFolder)
{
    auto holder = makeHolder();
    EXPECT_EQ (holder->getLastStateFile(), dataRoot.root().getChildFile ("Documents"));

    const auto file = dataRoot.root().getChildFile ("a.state");
    holder->setLastStateFile (file);
    EXPECT_EQ (holder->getLastStateFile(), file);
    // The path is in the settings as soon as it is set, without waiting for the holder to end.
    EXPECT_EQ (settings->getValue ("lastStateFile"), file.getFullPathName());
}

TEST_F (HolderFixture, ResetMakesANewProcessorOnTheRunningDevice)
{
    auto holder = makeHolder();
    holder->testProcessor().value = 5;
    auto& device = holder->device();

    // These three calls belong together and in this order: the old processor goes, a new one takes
    // its place, and processing starts again. The device stays open throughout, which the
    // comparison of addresses below confirms.
    holder->deleteProcessor();
    holder->createProcessor();
    holder->startProcessing();

    EXPECT_EQ (holder->testProcessor().value, 0);
    EXPECT_TRUE (device.isPlaying());
    EXPECT_EQ (&holder->device(), &device);
}

TEST (StandaloneSettingsFile, LiesInTheUserSettingsFolderWrittenAsXml)
{
    // Declared before the settings so that it outlives them and they never write outside it.
    ScopedDataRoot root;
    const auto file = StandaloneSettingsFile::getFile ("Dunmoor");
    EXPECT_EQ (file, root.root().getChildFile ("user/Korvane/Dunmoor/Dunmoor.settings"));

    auto settings = StandaloneSettingsFile::open ("Dunmoor");
    settings->setValue ("windowX", 12);
    ASSERT_TRUE (settings->saveIfNeeded());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
}

TEST (StandaloneSettingsFile, AFileThatDoesNotParseIsSetAsideAndDefaultsUsed)
{
    ScopedDataRoot root;
    const auto file = StandaloneSettingsFile::getFile ("Dunmoor");

    // The last content is well-formed XML, but with another root tag, and is set aside like the
    // damaged ones.
    for (const auto* content : { "<PROPERTIES><VALUE name=\"windowX\" val=", "\x01\x02 binary", "<OTHER/>" })
    {
        SCOPED_TRACE (content);
        // Starts each round with an empty folder, so that a file set aside in the round before
        // cannot satisfy the checks.
        ASSERT_TRUE (file.getParentDirectory().deleteRecursively() && file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (content));

        auto settings = StandaloneSettingsFile::open ("Dunmoor");
        EXPECT_TRUE (settings->getAllProperties().size() == 0);
        // The bad file is moved, not copied: its old name is free and its content is kept under
        // the new one.
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (file.getSiblingFile ("Dunmoor.settings.unreadable").loadFileAsString(), content);

        settings->setValue ("windowX", 1);
        ASSERT_TRUE (settings->saveIfNeeded());
        // Opened once more to show that the new file under the old name can be read back.
        EXPECT_EQ (StandaloneSettingsFile::open ("Dunmoor")->getIntValue ("windowX"), 1);
    }
}

} // namespace
} // namespace korvane::test
