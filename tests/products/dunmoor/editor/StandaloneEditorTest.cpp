/*
 * Runs the plug-in in its standalone window with a test audio device and checks the window, its
 * settings dialogue and state files. SetUp fills the options, builds the window from them and
 * installs the hook through which the editor's code finds the window's holder. TearDown undoes
 * this in reverse. The tests then work through the holder and the editor as the program would.
 */
#include "EditorFixture.h"
#include "TestAudioDevice.h"

#include "dunmoor/processor/StateCodec.h"
#include "gui/plugin/PluginSettingsWindow.h"
#include "standalone/StandaloneFilterWindow.h"

namespace
{
using namespace dunmoor_test;

/** Dunmoor in the standalone window on a device without hardware, found through the hook as
    the program finds it. */
class DunmoorStandalone : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown still runs, with the window
        // null.
        if (! korvane::test::canUseDesktop())
            GTEST_SKIP() << "needs a display";

        options.applicationName = "Dunmoor";
        options.applicationVersion = "1.0.1";
        options.createProcessor = [] { return createPluginFilter(); };
        // A state is accepted only if it decodes to a valid tree; this is what turns away the
        // foreign file below.
        options.acceptsState = [] (const void* data, int size) { return Dunmoor::StateCodec::read (data, size).isValid(); };
        options.addDeviceTypes = [] (juce::AudioDeviceManager& manager)
        {
            manager.addAudioDeviceType (std::make_unique<korvane::test::TestAudioDeviceType>());
        };

        window = std::make_unique<korvane::StandaloneFilterWindow> ("Dunmoor", juce::Colours::black, &settings, options);
        // The lambda captures nothing and looks the window up on each call, giving null when there
        // is none, so it holds no pointer that could go stale.
        korvane::gui::StandaloneHook::install ([]() -> korvane::gui::StandaloneHolder*
        {
            auto* found = korvane::StandaloneFilterWindow::findOnDesktop();
            return found != nullptr ? found->getHolder() : nullptr;
        });
    }

    void TearDown() override
    {
        // The hook goes first, so nothing can reach the window through it while the window closes.
        korvane::gui::StandaloneHook::remove();
        window = nullptr;
    }

    DunmoorAudioProcessorEditor& editor()
    {
        return *dynamic_cast<DunmoorAudioProcessorEditor*> (window->getMainContent()->getEditor());
    }

    // The window is given a pointer to these settings, so they are declared before it and outlive
    // it.
    juce::PropertySet settings;
    korvane::StandaloneOptions options;
    std::unique_ptr<korvane::StandaloneFilterWindow> window;
};

TEST_F (DunmoorStandalone, TheWindowShowsTheEditorAndItsSettingsDialogueTheDevices)
{
    auto* processor = window->getHolder()->getProcessor();
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_FALSE (window->getHolder()->hasFeedbackRisk());
    EXPECT_EQ (window->getMainContent()->getWidth(), editor().getWidth());

    auto& frame = editor().getPluginPanel().getFrame();
    frame.openSettingsDialog();
    auto* dialog = frame.getSettingsWindow();
    ASSERT_NE (dialog, nullptr);

    auto* content = dynamic_cast<korvane::gui::PluginSettingsWindow*> (dialog->getContentComponent());
    ASSERT_NE (content, nullptr);
    auto* devices = content->getDeviceSettings();
    ASSERT_NE (devices, nullptr);
    // The test device offers no inputs and two outputs. Without an input there is no feedback
    // loop, so the warning label stays hidden.
    EXPECT_EQ (devices->getMaxInputs(), 0);
    EXPECT_EQ (devices->getMaxOutputs(), 2);
    EXPECT_FALSE (devices->getFeedbackLabel().isVisible());
}

TEST_F (DunmoorStandalone, AStateFileOfDunmoorComesBackAndAForeignOneIsRefused)
{
    auto& holder = *window->getHolder();
    const auto file = dataRoot.root().getChildFile ("bass.state");
    ASSERT_TRUE (holder.saveStateToFile (file));

    juce::MemoryBlock saved, reloaded;
    // Taken before the load, so the comparison shows byte for byte that a save and reload changes
    // nothing.
    holder.getProcessor()->getStateInformation (saved);
    ASSERT_TRUE (holder.loadStateFromFile (file));
    holder.getProcessor()->getStateInformation (reloaded);
    EXPECT_EQ (reloaded, saved);

    const auto foreign = dataRoot.root().getChildFile ("foreign.state");
    ASSERT_TRUE (foreign.replaceWithText ("not a Dunmoor state"));
    EXPECT_FALSE (holder.loadStateFromFile (foreign));
    // The refused load leaves a modal message open, which would otherwise outlast the test.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); // the warning box
}

} // namespace
