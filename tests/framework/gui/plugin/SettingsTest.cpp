/*
 * Checks the settings dialogue against the user tree, and the audio device settings that belong to
 * the standalone program. A setting is stored as the zero-based index of its option under its key,
 * and its combo box uses that index plus one as the selected ID, since ID 0 means no selection.
 * Data flows both ways: choose writes to the tree, and a change to the tree updates the box.
 * Device settings reach their window through a StandaloneHolder, which PluginSettingsWindow
 * obtains from the function installed in StandaloneHook. The wrapper type must be set before a
 * processor is constructed, because JUCE reads it in the constructor.
 */
#include "PluginTestSupport.h"

#include "core/parameters/SilentProcessor.h"
#include "gui/plugin/PluginSettingsWindow.h"

#include <gtest/gtest.h>

namespace korvane::gui
{
namespace
{

using Setting = PluginSettingsComponent::Setting;

// Dunmoor's eight settings, as its frame lists them.
std::vector<Setting> dunmoorSettings()
{
    // Each row holds the options, the caption and the property key. Since the position of an
    // option is what gets stored, reordering or inserting options changes the meaning of saved
    // settings: index 2 of "subBlockProcessingSize" is "32" only while two options stand before
    // it.
    return {
        { { "Off", "On" }, "Allow tail-off on host transport stop", "tailOffOnTransportStop" },
        { { "8 (Better quality)", "16", "32", "64 (Better performance)" }, "Maximum internal buffer size", "subBlockProcessingSize" },
        { { "100%", "110%", "120%", "130%", "140%", "150%" }, "Patch browser font scale", "upbFontSize" },
        { { "1", "2", "3", "4", "5" }, "Tooltip timeout length (seconds)", "TimeoutLength" },
        { { "Ctrl", "Right-click", "Alt" }, "Macro amount adjustment modifier", "macroAmountAdjustmentModifier" },
        { { "Off", "On" }, "Show Macro Helper Message", "showMacroHelperMessage" },
        { { "Ctrl", "Right-click", "Alt" }, "Smooth VCO tune adjustment modifier", "steppedVcoTuneModifier" },
        { { "Off", "On" }, "Poly Pitch Bend", "polyPitchBend" },
    };
}

// Supplies the name and version that the dialogue combines with the wrapper type into its title,
// "Dunmoor (VST3) - v1.0.1".
struct DunmoorLike : korvane::test::GuiTestProcessor, ProductVersion
{
    const juce::String getName() const override { return "Dunmoor"; }
    juce::String getProductVersion() const override { return "1.0.1"; }
};

struct DialogueFixture : ::testing::Test
{
    DialogueFixture()
    {
        // Switches are stored both as bools and as the number 1, so that both forms are read. The
        // two modifier settings start different, at 1 and 0, which the test of that pair relies
        // on.
        user->setProperty ("tailOffOnTransportStop", true, nullptr);
        user->setProperty ("subBlockProcessingSize", 2, nullptr);
        user->setProperty ("upbFontSize", 1, nullptr);
        user->setProperty ("TimeoutLength", 1, nullptr);
        user->setProperty ("macroAmountAdjustmentModifier", 1, nullptr);
        user->setProperty ("showMacroHelperMessage", 1, nullptr);
        user->setProperty ("steppedVcoTuneModifier", 0, nullptr);
        user->setProperty ("polyPitchBend", false, nullptr);
    }

    // Must stand before the processor: members are built in order of declaration, and the
    // processor takes its wrapper type while it is built.
    korvane::test::ScopedWrapperType wrapper { juce::AudioProcessor::wrapperType_VST3 };
    DunmoorLike processor;
    // Shared with the dialogue, so the tests can change the tree from outside and read what the
    // dialogue stored.
    std::shared_ptr<juce::ValueTree> user = std::make_shared<juce::ValueTree> ("user");
};

TEST_F (DialogueFixture, ShowsTheStoredChoicesAndStoresTheChosenIndex)
{
    PluginSettingsDialogue dialogue (user, dunmoorSettings(), processor);
    dialogue.setSize (600, 700);
    EXPECT_EQ (dialogue.getNumSettings(), 8);
    EXPECT_EQ (dialogue.getTitleLabel().getText(), "Dunmoor (VST3) - v1.0.1");

    EXPECT_EQ (dialogue.getComboBox ("subBlockProcessingSize")->getText(), "32");
    EXPECT_EQ (dialogue.getComboBox ("tailOffOnTransportStop")->getText(), "On") << "a true bool reads as index 1";
    EXPECT_EQ (dialogue.getComboBox ("polyPitchBend")->getText(), "Off");

    dialogue.choose ("upbFontSize", 5);
    EXPECT_EQ (dialogue.getComboBox ("upbFontSize")->getText(), "150%");
    // A choice is stored as an int index, not as the option's text: "150%" is the sixth option and
    // becomes 5.
    EXPECT_TRUE ((*user)["upbFontSize"].isInt());
    EXPECT_EQ ((int) (*user)["upbFontSize"], 5);

    // Index 3 is the fourth option, whose text is "4".
    user->setProperty ("TimeoutLength", 3, nullptr);
    EXPECT_EQ (dialogue.getComboBox ("TimeoutLength")->getText(), "4") << "the dialogue follows the tree";

    for (auto* child : dialogue.getChildren())
        EXPECT_TRUE (dialogue.getLocalBounds().contains (child->getBounds())) << child->getName();

    EXPECT_FALSE (dialogue.getManualButton().isEnabled()) << "no manual given yet";
    // Any location will do, since the button is only checked for being enabled and is not clicked.
    dialogue.setManualLocation (juce::URL (juce::File::getSpecialLocation (juce::File::tempDirectory)));
    EXPECT_TRUE (dialogue.getManualButton().isEnabled());
}

TEST_F (DialogueFixture, AStoredIndexOutsideItsOptionsShowsNoChoiceAndIsNotRewritten)
{
    // Valid indexes are 0 to 5 for the six font scales and 0 to 4 for the five timeouts, so 9 lies
    // above the one range and -1 below the other. Both are set before the dialogue is built, to
    // test its first reading.
    user->setProperty ("upbFontSize", 9, nullptr);
    user->setProperty ("TimeoutLength", -1, nullptr);
    PluginSettingsDialogue dialogue (user, dunmoorSettings(), processor);

    EXPECT_EQ (dialogue.getComboBox ("upbFontSize")->getSelectedId(), 0);
    EXPECT_EQ (dialogue.getComboBox ("TimeoutLength")->getSelectedId(), 0);
    EXPECT_EQ ((int) (*user)["upbFontSize"], 9) << "nothing is written until the user chooses";

    dialogue.choose ("upbFontSize", 2);
    EXPECT_EQ ((int) (*user)["upbFontSize"], 2);
}

TEST_F (DialogueFixture, TheTwoModifiersNeverEndEqual)
{
    PluginSettingsDialogue dialogue (user, dunmoorSettings(), processor);
    const auto macro = [&] { return (int) (*user)["macroAmountAdjustmentModifier"]; };
    const auto tune = [&] { return (int) (*user)["steppedVcoTuneModifier"]; };

    // The steps build on each other from macro 1 and tune 0. The first sets tune to 1, where macro
    // already is, so macro has to move. After the fourth step tune is 2, so macro 2 collides in
    // the fifth, and tune 2 collides again in the sixth. The value just chosen is kept and the
    // other setting gives way; which value that one moves to is left open here.
    const struct { const char* key; int choice; } steps[] {
        { "steppedVcoTuneModifier", 1 }, { "macroAmountAdjustmentModifier", 0 }, { "macroAmountAdjustmentModifier", 1 },
        { "steppedVcoTuneModifier", 2 }, { "macroAmountAdjustmentModifier", 2 }, { "steppedVcoTuneModifier", 2 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.key) + " " + juce::String (step.choice));
        dialogue.choose (step.key, step.choice);
        EXPECT_EQ ((int) (*user)[juce::Identifier (step.key)], step.choice);
        EXPECT_NE (macro(), tune());
        // Both boxes are compared, because the setting that gave way must show its new value too.
        EXPECT_EQ (dialogue.getComboBox ("macroAmountAdjustmentModifier")->getSelectedId(), macro() + 1);
        EXPECT_EQ (dialogue.getComboBox ("steppedVcoTuneModifier")->getSelectedId(), tune() + 1);
    }
}

/** A standalone holder for a processor with one stereo output bus and no input. */
struct FakeHolder : StandaloneHolder
{
    explicit FakeHolder (juce::AudioProcessor& p, bool risk) : processor (p), feedbackRisk (risk) {}

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::AudioProcessor* getProcessor() override         { return &processor; }
    bool hasFeedbackRisk() const override                 { return feedbackRisk; }
    juce::Value& getMuteInputValue() override             { return muteInput; }

    // Held by reference, so a holder must be destroyed before its processor.
    juce::AudioProcessor& processor;
    bool feedbackRisk;
    juce::AudioDeviceManager deviceManager;
    // Starts as true, so a toggle that shows "on" must have taken its state from here.
    juce::Value muteInput { juce::var (true) };
};

// Declares a single stereo output, enabled by default, and no input bus. This is where the 0
// inputs and 2 outputs in the tests below come from.
struct SynthProcessor : korvane::SilentProcessor
{
    SynthProcessor() : korvane::SilentProcessor ("Synth", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}
};

TEST (DeviceSettingsTest, NoLayoutsAndAStereoOutputBusGiveNoInputsAndTwoOutputs)
{
    SynthProcessor processor;
    FakeHolder holder (processor, false);
    const auto [inputs, outputs] = AudioMidiSettingsWindow::findMaximumChannels (holder);
    EXPECT_EQ (inputs, 0);
    EXPECT_EQ (outputs, 2);
}

TEST (DeviceSettingsTest, FeedbackControlsShowExactlyWithARiskAndBindTheMuteValue)
{
    SynthProcessor processor;

    for (const bool risk : { false, true })
    {
        SCOPED_TRACE (risk);
        // A new holder for each pass, since the end of the loop body sets its mute value to false.
        // It is declared before the window, so it outlives it.
        FakeHolder holder (processor, risk);
        AudioMidiSettingsWindow window (holder, holder.deviceManager, 0, 2);
        window.setSize (600, 400);
        EXPECT_EQ (window.getFeedbackLabel().isVisible(), risk);
        EXPECT_EQ (window.getMuteInputToggle().isVisible(), risk);
        EXPECT_EQ (window.getFeedbackLabel().getText(), "Feedback Loop:");
        EXPECT_EQ (window.getMuteInputToggle().getButtonText(), "Mute audio input");
        EXPECT_TRUE (window.getMuteInputToggle().getToggleState()) << "the switch shows the holder's value";

        // The binding is checked in both passes, so it must work even while the toggle is hidden.
        window.getMuteInputToggle().setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE ((bool) holder.muteInput.getValue()) << "the switch writes the holder's value";
    }
}

TEST (DeviceSettingsTest, TheDevicePartExistsOnlyInTheStandaloneProgram)
{
    auto user = std::make_shared<juce::ValueTree> ("user");
    std::unique_ptr<FakeHolder> holder;
    // The function captures the pointer variable by reference, so it returns whichever holder is
    // current at the time of the call, or null after a reset.
    StandaloneHook::install ([&] { return holder.get(); });

    {
        // Each wrapper type gets its own block, because the guard's destructor sets the type to
        // undefined rather than to the earlier one.
        korvane::test::ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
        SynthProcessor plugin;
        // A holder is available here as well, so the missing device part below is due to the
        // wrapper type and not to the lack of a holder.
        holder = std::make_unique<FakeHolder> (plugin, true);
        {
            PluginSettingsWindow window (user, dunmoorSettings(), plugin);
            EXPECT_EQ (window.getDeviceSettings(), nullptr);
        }
        holder.reset();
    }
    {
        korvane::test::ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
        SynthProcessor program;
        holder = std::make_unique<FakeHolder> (program, true);
        {
            // The window goes before the holder, whose device manager it shows.
            PluginSettingsWindow window (user, dunmoorSettings(), program);
            ASSERT_NE (window.getDeviceSettings(), nullptr);
            EXPECT_EQ (window.getDeviceSettings()->getMaxInputs(), 0);
            EXPECT_EQ (window.getDeviceSettings()->getMaxOutputs(), 2);
        }
        // The holder refers to the processor, which ends with this block, so it has to be released
        // first.
        holder.reset();
    }

    // The installed function refers to local variables of this test, so it must not stay in place
    // once the test has returned.
    StandaloneHook::remove();
}

} // namespace
} // namespace korvane::gui
