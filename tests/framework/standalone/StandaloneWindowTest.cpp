/*
 * Runs the whole standalone program on the test device: window placement and resizing, the options
 * menu, reset, quitting and the notice shown when no device opens. Most tests start the
 * application through the fixture, act on its window and stop it again; what must last is then
 * read from the settings file or from a second start. These tests need a desktop and are skipped
 * without one. Quitting after a dialogue and button clicks happen later on the message loop, so
 * those tests pump messages before they check.
 */
#include "DesktopSupport.h"
#include "StandaloneTestSupport.h"
#include "gui/plugin/PluginSettingsWindow.h"
#include "standalone/PluginStandalone.h"
#include "standalone/StandaloneSettingsFile.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

TEST (StandaloneWindowPlacement, AStoredPositionIsKeptInsideTheUserArea)
{
    const juce::Rectangle<int> area (0, 0, 1920, 1040);

    struct Case
    {
        juce::Point<int> stored, size, expected;
    };

    // The right and bottom edges must fit too: 1920 - 1300 = 620 and 1040 - 600 = 440 are the
    // largest positions allowed. A window larger than the area goes to its top left corner, which
    // keeps the title bar within reach.
    for (const auto& c : { Case { { 5000, 5000 }, { 1300, 600 }, { 620, 440 } }, Case { { 100, 80 }, { 1300, 600 }, { 100, 80 } },
                           Case { { -400, -50 }, { 1300, 600 }, { 0, 0 } }, Case { { 300, 300 }, { 2500, 1200 }, { 0, 0 } } })
    {
        SCOPED_TRACE (c.stored.toString() + " " + c.size.toString());
        EXPECT_EQ (StandaloneFilterWindow::placeInUserArea (c.stored, c.size, area), c.expected);
    }

    // The area's own offset counts, and half of an odd size is rounded down: 1301 gives 650 and
    // 601 gives 300, so the result is (320, 240).
    EXPECT_EQ (StandaloneFilterWindow::centreInUserArea ({ 1301, 601 }, { 10, 20, 1920, 1040 }), juce::Point<int> (10 + 960 - 650, 20 + 520 - 300));
}

/** The device settings among the desktop's windows, or null. */
gui::AudioMidiSettingsWindow* findDeviceSettings()
{
    auto& desktop = juce::Desktop::getInstance();

    // The settings are the content of a dialogue window and not a desktop window themselves, so
    // the content of each dialogue is looked at and the first match is returned.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            if (auto* found = dynamic_cast<gui::AudioMidiSettingsWindow*> (dialog->getContentComponent()))
                return found;

    return nullptr;
}

/** The application on the test device, with its quits counted instead of ending the loop. */
class TestApplication final : public PluginStandalone
{
public:
    TestApplication() : PluginStandalone (makeTestOptions()) {}
    int quits = 0;

protected:
    void quitApplication() override { ++quits; }
};

struct WindowFixture : ::testing::Test
{
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs, which is one reason why
        // it checks for an application.
        if (! canUseDesktop())
            GTEST_SKIP() << "needs an X display";
    }

    void start()
    {
        app = std::make_unique<TestApplication>();
        app->initialise ({});
    }

    void stop()
    {
        // The application has to shut down before it is deleted. References from window(),
        // processor() and settings() are dead after this.
        app->shutdown();
        app = nullptr;
    }

    void TearDown() override
    {
        if (app != nullptr)
            stop();
    }

    // These accessors look up the current objects on each call. Call processor() again after a
    // reset, because the reset replaces the processor.
    StandaloneFilterWindow& window() { return *app->getWindow(); }
    StandaloneTestProcessor& processor() { return *dynamic_cast<StandaloneTestProcessor*> (window().getHolder()->getProcessor()); }
    juce::PropertiesFile& settings() { return *app->getSettings(); }

    juce::File settingsFile() const { return StandaloneSettingsFile::getFile ("StandaloneTest"); }

    // Comes before the application so that it is destroyed after it, and the last settings are
    // still written inside the test folder.
    ScopedDataRoot dataRoot;
    std::unique_ptr<TestApplication> app;
};

TEST_F (WindowFixture, WithoutAStoredPositionTheWindowIsCentredAndShowsTheEditor)
{
    start();
    auto& w = window();
    auto* content = w.getMainContent();
    ASSERT_NE (content, nullptr);
    ASSERT_NE (dynamic_cast<TestEditor*> (content->getEditor()), nullptr);
    EXPECT_FALSE (content->isNotificationShown());
    EXPECT_TRUE (w.isVisible());
    EXPECT_TRUE (w.isResizable());
    EXPECT_EQ (StandaloneFilterWindow::findOnDesktop(), &w);

    const auto border = w.getContentComponentBorder();
    // The editor decides the size: the window is the editor's initial size plus its own border.
    EXPECT_EQ (w.getWidth(), TestEditor::initialWidth + border.getLeftAndRight());
    EXPECT_EQ (w.getHeight(), TestEditor::initialHeight + border.getTopAndBottom());

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (w.getPosition(), StandaloneFilterWindow::centreInUserArea ({ w.getWidth(), w.getHeight() }, area));
    EXPECT_TRUE (w.getOptionsButton().isVisible());
    EXPECT_EQ (w.getOptionsButton().getBounds().getTopLeft(), juce::Point<int> (8, 6));
}

TEST_F (WindowFixture, TheWindowPositionIsStoredAndComesBackOnTheDisplay)
{
    start();
    window().setTopLeftPosition (40, 30);
    // Read back instead of assumed, so that the comparison uses the place where the window really
    // stands.
    const auto position = window().getPosition();
    stop();

    EXPECT_EQ (StandaloneSettingsFile::open ("StandaloneTest")->getIntValue ("windowX"), position.x);

    start();
    EXPECT_EQ (window().getPosition(), position);
    stop();

    // A window of 1300 x 600 stored at (5000, 5000), on one display whose user area is
    // (0, 0, 1920, 1040).
    start();
    // The border is measured on a running window, because the 1300 x 600 below are meant for the
    // whole window while the editor's size leaves the border out.
    const auto border = window().getContentComponentBorder();
    stop();

    auto stored = StandaloneSettingsFile::open ("StandaloneTest");
    // Written after the last stop, since a stop stores the window's own position and would replace
    // these values.
    stored->setValue ("windowX", 5000);
    stored->setValue ("windowY", 5000);
    stored->saveIfNeeded();
    // Saved and closed before the next start, so that the application reads the file with these
    // values in it.
    stored = nullptr;

    const ScopedMainDisplay display ({ 0, 0, 1920, 1040 });
    // The editor reads this in its constructor, so it is set before the start. It is static and is
    // cleared right after, so that later editors get the normal size and ratio back.
    TestEditor::freeSize = { 1300 - border.getLeftAndRight(), 600 - border.getTopAndBottom() };
    start();
    TestEditor::freeSize = {};

    EXPECT_EQ (window().getBounds(), juce::Rectangle<int> (620, 440, 1300, 600));
}

TEST_F (WindowFixture, DraggingTheCornerFollowsTheEditorsLimitsAndAspectRatio)
{
    start();
    auto& w = window();
    const auto border = w.getContentComponentBorder();
    auto* constrainer = w.getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    struct Case
    {
        int width, height, editorWidth, editorHeight;
    };

    // Bottom-right corner dragged to the window size; the editor keeps 2:1 within 400x200 to 1600x800.
    for (const auto& c : { Case { 1000 + border.getLeftAndRight(), 500 + border.getTopAndBottom(), 1000, 500 },
                           Case { 1200 + border.getLeftAndRight(), 300 + border.getTopAndBottom(), 1200, 600 },
                           Case { 100, 100, 400, 200 }, Case { 4000, 3000, 1600, 800 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto before = w.getBounds();
        // The flags say which edges move: not the top or left, but the bottom and right. This is
        // what dragging the bottom-right corner asks for, so the window's position must not
        // change. In the second case the width decides: 1200 wide makes 600 high, although 300 was
        // asked for. Sizes beyond the limits end at 400 x 200 or 1600 x 800.
        constrainer->setBoundsForComponent (&w, before.withSize (c.width, c.height), false, false, true, true);

        auto* editor = w.getMainContent()->getEditor();
        EXPECT_EQ (editor->getWidth(), c.editorWidth);
        EXPECT_EQ (editor->getHeight(), c.editorHeight);
        EXPECT_EQ (w.getPosition(), before.getPosition());
        EXPECT_EQ (w.getHeight(), c.editorHeight + border.getTopAndBottom());
    }
}

TEST_F (WindowFixture, ResetKeepsTheDeviceRunningAndStartsFromTheDefaultState)
{
    start();
    auto& w = window();
    auto* device = w.getHolder()->getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);

    processor().value = 9;
    // Stored on purpose: if the reset left this state in the settings, the new processor could
    // start with 9 again instead of 0.
    w.getHolder()->savePluginState();
    const auto oldProcessor = processor().serial;
    const auto oldEditor = dynamic_cast<TestEditor*> (w.getMainContent()->getEditor())->serial;
    ASSERT_TRUE (settings().containsKey ("filterState"));

    w.menuCallback (StandaloneFilterWindow::resetState);

    EXPECT_EQ (w.getHolder()->getDeviceManager().getCurrentAudioDevice(), device);
    EXPECT_TRUE (device->isPlaying());
    EXPECT_NE (processor().serial, oldProcessor);
    EXPECT_EQ (processor().value, 0);
    auto* editor = dynamic_cast<TestEditor*> (w.getMainContent()->getEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (editor->serial, oldEditor);
    // The processor knows the editor on show as its active one, so the new editor belongs to the
    // new processor and the old one is gone.
    EXPECT_EQ (processor().getActiveEditor(), w.getMainContent()->getEditor());
    EXPECT_FALSE (settings().containsKey ("filterState"));

    w.menuCallback (0); // a dismissed menu does nothing
    EXPECT_EQ (processor().getActiveEditor(), w.getMainContent()->getEditor());
}

TEST_F (WindowFixture, TheCloseButtonStoresTheStateAndAShutDownKeepsTheSettings)
{
    start();
    processor().value = 11;
    EXPECT_FALSE (settings().containsKey ("filterState"));
    stop();
    // A plain shutdown does not store the processor's state.
    EXPECT_FALSE (StandaloneSettingsFile::open ("StandaloneTest")->containsKey ("filterState"));

    start();
    processor().value = 11;
    window().getHolder()->savePluginState(); // what the close button does before it quits
    stop();

    const auto stored = StandaloneSettingsFile::open ("StandaloneTest");
    // The keys come from different places: the state from the explicit save, the device and mute
    // settings from the holder, the position from the window.
    for (const auto* key : { "filterState", "audioSetup", "shouldMuteInput", "windowX", "windowY" })
        EXPECT_TRUE (stored->containsKey (key)) << key;

    start();
    EXPECT_EQ (processor().value, 11);
}

TEST_F (WindowFixture, AQuitRequestWithADialogueOpenClosesItAndQuitsOnTheRetry)
{
    start();
    processor().value = 4;

    juce::Component dialogue;
    dialogue.setSize (100, 100);
    dialogue.addToDesktop (0);
    // Makes the component modal without taking the keyboard focus, which is enough to hold up a
    // quit.
    dialogue.enterModalState (false);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // With something modal open the request stores the state and closes the dialogue, but puts off
    // the quit itself.
    app->systemRequestedQuit();
    EXPECT_EQ (app->quits, 0);
    EXPECT_TRUE (settings().containsKey ("filterState"));
    EXPECT_FALSE (dialogue.isCurrentlyModal());

    // Removed so that its return can only come from a second save.
    settings().removeValue ("filterState");
    // The retry runs from the message loop, so messages have to be handled here; the wait ends
    // early once the quit is counted.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return app->quits == 1; }, 2000));
    EXPECT_TRUE (settings().containsKey ("filterState")); // stored again on the retry
    // Waits for two more delays, long enough for a retry that went on repeating to raise the
    // count.
    pumpMessagesFor (2 * PluginStandalone::quitRetryDelayMs);
    EXPECT_EQ (app->quits, 1);

    app->systemRequestedQuit();
    EXPECT_EQ (app->quits, 2); // nothing open: at once
}

TEST_F (WindowFixture, TheOptionsMenuAndTheSettingsButtonOpenTheDeviceSettings)
{
    start();
    auto& w = window();
    w.menuCallback (StandaloneFilterWindow::audioMidiSettings);

    auto* deviceSettings = findDeviceSettings();
    ASSERT_NE (deviceSettings, nullptr);
    // The limits follow the processor, which has one stereo output and no input. With no input
    // there is nothing to mute, so that switch is hidden.
    EXPECT_EQ (deviceSettings->getMaxInputs(), 0);
    EXPECT_EQ (deviceSettings->getMaxOutputs(), 2);
    EXPECT_FALSE (deviceSettings->getMuteInputToggle().isVisible());

    w.menuCallback (StandaloneFilterWindow::audioMidiSettings); // brings the one window forward
    // Counts dialogue windows of all kinds, so a second copy of the settings would show up as 2.
    int windows = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        windows += dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
    EXPECT_EQ (windows, 1);

    // The hook lets the framework's settings window find the holder.
    gui::PluginSettingsWindow pluginSettings (std::make_shared<juce::ValueTree> ("user"), {}, processor());
    ASSERT_NE (pluginSettings.getDeviceSettings(), nullptr);
    EXPECT_EQ (pluginSettings.getDeviceSettings()->getMaxOutputs(), 2);
}

TEST_F (WindowFixture, WithoutAnAudioDeviceTheProgramStartsAndSaysSo)
{
    auto options = makeTestOptions();
    options.addDeviceTypes = [] (juce::AudioDeviceManager& manager) { manager.addAudioDeviceType (std::make_unique<NoAudioDeviceType>()); };
    // The window is built directly and not by the application, so the test owns the settings file.
    // It is declared first because the window gets a plain pointer to it and must end before it.
    auto settingsFile = StandaloneSettingsFile::open (options.applicationName);
    StandaloneFilterWindow w ("Test", juce::Colours::black, settingsFile.get(), options);

    EXPECT_EQ (w.getHolder()->getDeviceManager().getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (w.getHolder()->getAudioDeviceError().startsWith ("No audio device could be opened"));

    auto* content = w.getMainContent();
    // Having no device does not stop the editor from being created.
    ASSERT_NE (content->getEditor(), nullptr);
    EXPECT_TRUE (content->isNotificationShown());
    EXPECT_TRUE (content->getNotificationArea().isVisible());
    EXPECT_EQ (content->getNotificationArea().getLabel().getText(), w.getHolder()->getAudioDeviceError());
    // The notice sits above the editor and pushes it down by its height. The content grows by the
    // same amount, so the editor keeps its full size.
    EXPECT_EQ (content->getEditor()->getY(), StandaloneFilterWindow::MainContentComponent::notificationHeight);
    EXPECT_EQ (content->getHeight(), TestEditor::initialHeight + StandaloneFilterWindow::MainContentComponent::notificationHeight);

    // The bar's button leads to the device settings.
    content->getNotificationArea().getSettingsButton().triggerClick();
    // triggerClick() posts the click instead of running it at once, so the settings appear only
    // after messages have been handled.
    EXPECT_TRUE (pumpMessagesUntil ([] { return findDeviceSettings() != nullptr; }, 1000));
}

} // namespace
} // namespace korvane::test
