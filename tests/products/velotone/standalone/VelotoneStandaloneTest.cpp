/*
 * Runs the standalone program inside the test process and checks its settings, audio holder,
 * window and dialog. TestApplication swaps in device types of the test's choosing, so audio blocks
 * arrive exactly when a test calls deliver(). The fixture's tests call start(), reach the window,
 * holder and processor through the running app, and pump the message queue wherever an effect
 * arrives as a posted message. Settings live below a ScopedDataRoot that outlasts the app, which
 * lets one test stop the program and start it again on the same file.
 */
#include "DesktopSupport.h"
#include "TestAudioDevice.h"
#include "TinyLibrary.h"
#include "core/parameters/SilentProcessor.h"
#include "standalone/StandaloneSettingsFile.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"
#include "velotone/standalone/PluginStandalone.h"

#include <gtest/gtest.h>

namespace
{
using korvane::StandaloneOptions;
using korvane::StandaloneSettingsFile;
using korvane::test::canUseDesktop;
using korvane::test::NoAudioDeviceType;
using korvane::test::pumpMessagesFor;
using korvane::test::pumpMessagesUntil;
using korvane::test::ScopedDataRoot;
using korvane::test::ScopedMainDisplay;
using korvane::test::TestAudioDevice;
using korvane::test::TestAudioDeviceType;

// Has to equal the application name in the program's own options; with another name
// storedSettings() would open a different file from the one the app writes.
const juce::String settingsName = "Velotone";

/** The program on a device type of the test's choosing, counting quits instead of ending the
    message loop. */
class TestApplication final : public PluginStandalone
{
public:
    explicit TestApplication (bool withDevice) : PluginStandalone (makeTestOptions (withDevice)) {}

    static StandaloneOptions makeTestOptions (bool withDevice)
    {
        // Starts from the program's real options, so the name and everything else the tests check
        // stay the program's own and only the devices differ.
        auto options = makeOptions();
        options.addDeviceTypes = [withDevice] (juce::AudioDeviceManager& manager)
        {
            // One type is added in either case: JUCE's device manager creates the platform's
            // default types when its list is empty, which would bring in the machine's real
            // hardware.
            if (withDevice)
                manager.addAudioDeviceType (std::make_unique<TestAudioDeviceType>());
            else
                manager.addAudioDeviceType (std::make_unique<NoAudioDeviceType>());
        };
        return options;
    }

    int quits = 0;

protected:
    void quitApplication() override { ++quits; }
};

/** A processor that records the length of each block it is given. */
class BlockRecorder final : public korvane::SilentProcessor
{
public:
    // There is an output bus but no input bus, and the holder test expects hasFeedbackRisk() to be
    // false with this processor.
    BlockRecorder() : SilentProcessor ("Recorder", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())) {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // Only the first eight lengths are kept while numBlocks counts on, so a surplus block
        // shows in the count without a write past the array, and recording never allocates.
        if (numBlocks < (int) blocks.size())
            blocks[(size_t) numBlocks] = buffer.getNumSamples();
        ++numBlocks;
    }

    std::array<int, 8> blocks {};
    int numBlocks = 0;
};

TEST (VelotoneStandaloneSettings, TheFileIsVelotoneSettingsInKorvaneVelotone)
{
    // Declared first so that it is destroyed last, after the app below.
    const ScopedDataRoot dataRoot;
    const auto options = StandaloneSettingsFile::makeOptions (PluginStandalone::makeOptions().applicationName);

    EXPECT_EQ (options.applicationName, "Velotone");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_EQ (options.folderName, "Korvane/Velotone");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);

    const auto file = StandaloneSettingsFile::getFile (settingsName);
    EXPECT_EQ (file.getFileName(), "Velotone.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Velotone");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Korvane");
    EXPECT_TRUE (file.isAChildOf (dataRoot.root()));

    // Constructed but not initialised: name, version and the instance rule can be asked without
    // opening a window, so this test has no desktop check.
    TestApplication app (false);
    EXPECT_EQ (app.getApplicationName(), "Velotone");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.1");
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
}

TEST (VelotoneStandaloneHolder, HandsTheProcessorEachDeviceBlockWhole)
{
    const ScopedDataRoot dataRoot;
    auto options = TestApplication::makeTestOptions (true);
    options.createProcessor = [] { return new BlockRecorder(); };

    // A static member, so it is set before the holder opens the device. The blocks delivered below
    // differ from it on purpose: cut to 256, 1024 would arrive as four blocks and 300 as 256 and
    // 44, six blocks instead of two.
    TestAudioDevice::announcedBufferSize = 256;
    StandalonePluginHolder holder (options, nullptr);
    auto* device = dynamic_cast<TestAudioDevice*> (holder.getDeviceManager().getCurrentAudioDevice());
    ASSERT_NE (device, nullptr);

    device->deliver (1024);
    device->deliver (300);

    auto& recorder = *dynamic_cast<BlockRecorder*> (holder.getProcessor());
    ASSERT_EQ (recorder.numBlocks, 2);
    EXPECT_EQ (recorder.blocks[0], 1024);
    EXPECT_EQ (recorder.blocks[1], 300);
    EXPECT_FALSE (holder.hasFeedbackRisk());
}

TEST (VelotoneStandaloneWindow, AStoredPositionOffEveryDisplayMovesOntoTheMainOne)
{
    const ScopedMainDisplay display ({ 0, 0, 1920, 1040 });
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    struct Case
    {
        // An off-screen window is moved just far enough to fit: 5000, 5000 becomes 1920 - 1300 =
        // 620 and 1040 - 600 = 440, while -2000, 100 changes only x, as its y already fits. At
        // -400 the right edge is still at 900, and at 1900, 1000 a corner of 20 x 40 pixels still
        // shows, so both stay.
        juce::Point<int> stored, expected;
    };

    // A window of 1300 x 600: one that shows at least in part stays where it was put.
    for (const auto& c : { Case { { 5000, 5000 }, { 620, 440 } }, Case { { -2000, 100 }, { 0, 100 } },
                           Case { { 100, 80 }, { 100, 80 } }, Case { { -400, -50 }, { -400, -50 } },
                           Case { { 1900, 1000 }, { 1900, 1000 } } })
    {
        // The cases share one expectation, so the trace names the stored position that failed.
        SCOPED_TRACE (c.stored.toString());
        EXPECT_EQ (StandaloneFilterWindow::placeOnADisplay ({ c.stored.x, c.stored.y, 1300, 600 }, displays), c.expected);
    }
}

struct VelotoneAppFixture : ::testing::Test
{
    void SetUp() override
    {
        // GoogleTest skips the test body after this but still calls TearDown, which therefore has
        // to cope with an app that was never made.
        if (! canUseDesktop())
            GTEST_SKIP() << "needs an X display";

        velotone_test::writeTinyLibrary (velotone_test::libraryFolder());
    }

    void TearDown() override
    {
        // The app is null after a skip and after a test that called stop() itself, so each app is
        // shut down once.
        if (app != nullptr)
            stop();
    }

    // May be called again after stop(): the new app then finds the settings the previous one left
    // in the same data root.
    void start (bool withDevice = true)
    {
        app = std::make_unique<TestApplication> (withDevice);
        app->initialise ({});
    }

    void stop()
    {
        // Shut-down comes before destruction, since it still works on the app's window and
        // settings. References taken from window(), holder() or processor() are dead afterwards.
        app->shutdown();
        app = nullptr;
    }

    // These three look their object up through the app on every call, so they are valid only
    // between start() and stop(). After a reset processor() gives the new processor, while a
    // reference kept from before does not follow.
    StandaloneFilterWindow& window() { return *dynamic_cast<StandaloneFilterWindow*> (app->getWindow()); }
    StandalonePluginHolder& holder() { return *window().getHolder(); }
    VelotoneProLEAudioProcessor& processor() { return *dynamic_cast<VelotoneProLEAudioProcessor*> (holder().getProcessor()); }

    // Opens the file separately from the app's own settings object, so a test sees what was really
    // written.
    static std::unique_ptr<juce::PropertiesFile> storedSettings() { return StandaloneSettingsFile::open (settingsName); }

    // Declared before app, so the app is destroyed while its data folder still exists.
    ScopedDataRoot dataRoot;
    std::unique_ptr<TestApplication> app;
};

TEST_F (VelotoneAppFixture, StartsWithoutAnAudioDeviceAndSaysSo)
{
    start (false);
    auto& w = window();

    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (w.getName(), "Velotone");
    EXPECT_EQ (holder().getDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (holder().getAudioDeviceError().startsWith ("No audio device could be opened"));

    auto* content = w.getMainContent();
    ASSERT_NE (content, nullptr);
    ASSERT_NE (content->getEditor(), nullptr);
    EXPECT_TRUE (content->isNotificationShown());
    EXPECT_EQ (content->getNotificationArea().getLabel().getText(), holder().getAudioDeviceError());

    // The system's title bar, a frame that follows the editor only, no reachable options.
    EXPECT_TRUE (w.isUsingNativeTitleBar());
    EXPECT_FALSE (w.isResizable());
    EXPECT_EQ (w.getConstrainer(), nullptr);
    // Without height the button can be neither seen nor clicked.
    EXPECT_LE (w.getOptionsButton().getHeight(), 0);
    EXPECT_EQ (w.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xFF000000));

    // Without a stored position the window is centred.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // One pixel of slack covers integer halving: a width of 1301 in an area of 1920 starts at 309
    // and has its centre at 309 + 650 = 959, not 960.
    EXPECT_LE (std::abs (w.getBounds().getCentreX() - area.getCentreX()), 1);
    EXPECT_LE (std::abs (w.getBounds().getCentreY() - area.getCentreY()), 1);

    // The window follows the editor's own size changes.
    auto* editor = content->getEditor();
    const auto border = w.getContentComponentBorder();
    const auto windowWidth = w.getWidth();
    editor->setSize (editor->getWidth() + 40, editor->getHeight() + 20);
    // Shows that the resize took effect; the two sums below would also hold if nothing had changed
    // size.
    EXPECT_GT (w.getWidth(), windowWidth);
    EXPECT_EQ (w.getWidth(), editor->getWidth() + border.getLeftAndRight());
    // The height includes the notification bar because this window runs without a device and so
    // shows it.
    EXPECT_EQ (w.getHeight(), editor->getHeight() + StandaloneFilterWindow::MainContentComponent::notificationHeight
                                  + border.getTopAndBottom());
}

TEST_F (VelotoneAppFixture, PlaysFromTheOnScreenKeyboardWhenADeviceExists)
{
    start();
    auto* device = dynamic_cast<TestAudioDevice*> (holder().getDeviceManager().getCurrentAudioDevice());
    ASSERT_NE (device, nullptr);
    EXPECT_FALSE (window().getMainContent()->isNotificationShown());

    // Root mean square of the first 512 samples of the left output, so it is meaningful only after
    // a block of at least that length was delivered.
    auto level = [device]
    {
        double sum = 0.0;
        for (int i = 0; i < 512; ++i)
            sum += (double) device->getOutput (0)[i] * device->getOutput (0)[i];
        return std::sqrt (sum / 512.0);
    };

    // A block before any note proves silence, so the level measured later must come from the note.
    device->deliver (512);
    EXPECT_LT (level(), 1.0e-6);

    // What the editor's keyboard does with a click on A4.
    processor().keyboardState.noteOn (1, 69, 1.0f);

    for (int i = 0; i < 8; ++i)
        device->deliver (512);

    EXPECT_GT (level(), 0.01) << "the instrument is silent on a running device";
}

TEST_F (VelotoneAppFixture, KeepsItsSettingsAcrossARestart)
{
    start();
    auto* gain = processor().parameters.getParameter ("MasterGain");
    ASSERT_NE (gain, nullptr);
    gain->setValueNotifyingHost (0.25f);
    // Read back instead of assuming 0.25, since a parameter may snap to its own steps; the window
    // position below is read back likewise.
    const auto storedGain = gain->getValue();
    window().setTopLeftPosition (40, 30);
    const auto position = window().getPosition();

    // A quit request stores the processor state; the shut-down the rest.
    app->systemRequestedQuit();
    // The overridden quitApplication() only counts, so the app is still alive here and stop() has
    // to run the shut-down itself.
    EXPECT_EQ (app->quits, 1);
    stop();

    {
        // The inner scope closes this settings object before the second start opens the same file.
        const auto stored = storedSettings();
        for (auto* key : { "filterState", "audioSetup", "shouldMuteInput", "windowX", "windowY" })
            EXPECT_TRUE (stored->containsKey (key)) << key;
        EXPECT_FALSE (stored->containsKey ("lastStateFile"));
    }

    start();
    // This is a new processor, so the value can only have come from the stored state.
    EXPECT_FLOAT_EQ (processor().parameters.getParameter ("MasterGain")->getValue(), storedGain);
    EXPECT_EQ (window().getPosition(), position);
}

TEST_F (VelotoneAppFixture, TheEditorsSettingsButtonOpensTheMainWindowsDialog)
{
    start();
    ASSERT_TRUE (VelotoneProLEAudioProcessorEditor::settingsDialogOpener != nullptr);
    EXPECT_NE (dynamic_cast<VelotoneProLEAudioProcessorEditor*> (window().getMainContent()->getEditor()), nullptr);

    // What the editor's button does: the processor's channel, and a callback that stores a
    // choice in that processor.
    auto& velotone = processor();
    VelotoneProLEAudioProcessorEditor::settingsDialogOpener (
        velotone.midiChannel.load(), [&velotone] (int id) { VelotoneProLEAudioProcessorEditor::storeMidiChannel (velotone, id); });
    // The dialog appears by way of the message queue. The box is held by a pointer that becomes
    // null when the component is deleted, so it also tells whether a dialog is open.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return holder().midiChannelBox != nullptr; }));
    auto& box = *holder().midiChannelBox.getComponent();
    EXPECT_EQ (box.getText(), "ALL");

    // Item ids lie one above the channel: 17 stores channel 16, and 1 stores 0.
    box.setSelectedId (17);
    // A combo box reports a new selection asynchronously by default, so the callback runs only
    // once messages are dispatched.
    pumpMessagesFor (20);
    EXPECT_EQ (velotone.midiChannel.load(), 16);
    EXPECT_EQ (velotone.midiChannelChanged.load(), 0);

    // Stops with the dialog still open; box and velotone must not be used after this.
    stop();
    EXPECT_TRUE (VelotoneProLEAudioProcessorEditor::settingsDialogOpener == nullptr) << "a plug-in in this process would find no window";
}

TEST_F (VelotoneAppFixture, TheBarShownWithoutADeviceOpensTheDialogForTheProcessor)
{
    start (false);
    ASSERT_TRUE (window().getMainContent()->getNotificationArea().isVisible());
    // Set before the dialog opens, so the text 5 proves that the box reads this processor's
    // channel and not a default.
    processor().midiChannel = 5;

    // The click is posted as a message too, so nothing opens until the queue is pumped.
    window().getMainContent()->getNotificationArea().getSettingsButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return holder().midiChannelBox != nullptr; }));
    auto& box = *holder().midiChannelBox.getComponent();
    EXPECT_EQ (box.getText(), "5");

    box.setSelectedId (1);
    pumpMessagesFor (20);
    EXPECT_EQ (processor().midiChannel.load(), 0);
}

TEST_F (VelotoneAppFixture, ResetClosesTheDialogAndStartsANewProcessorOnTheRunningDevice)
{
    start();
    processor().parameters.getParameter ("MasterGain")->setValueNotifyingHost (0.25f);
    // Puts filterState into the settings, so that its absence after the reset means the reset
    // removed it.
    holder().savePluginState();
    holder().showAudioSettingsDialogForProcessor();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return holder().midiChannelBox != nullptr; }));

    // Kept only to compare addresses after the reset.
    auto* device = holder().getDeviceManager().getCurrentAudioDevice();
    window().menuCallback (StandaloneFilterWindow::resetState);

    EXPECT_TRUE (pumpMessagesUntil ([this] { return holder().midiChannelBox == nullptr; })) << "the old dialog stays open";
    // A new processor (addresses are reused: its state tells), on the same device.
    EXPECT_NE (processor().parameters.getParameter ("MasterGain")->getValue(), 0.25f);
    EXPECT_EQ (holder().getDeviceManager().getCurrentAudioDevice(), device);
    EXPECT_FALSE (app->getSettings()->containsKey ("filterState"));
    EXPECT_NE (window().getMainContent()->getEditor(), nullptr);

    // The state-file items are not offered; nothing they could do reaches the settings.
    window().menuCallback (StandaloneFilterWindow::saveState);
    window().menuCallback (StandaloneFilterWindow::loadState);
    // Lets anything the two items posted run before the key's absence is checked.
    pumpMessagesFor (20);
    EXPECT_FALSE (app->getSettings()->containsKey ("lastStateFile"));
}

} // namespace
