/*
 * Checks the modulation and macro sections of the main panel: velocity destinations and their
 * amounts, the pitch bend lock, the macro rings and mappings made by dropping. Each test opens the
 * editor itself, which lets one of them set parameters first and see that the panel picks up
 * stored values. The section accessors reach through the editor, so they may be called only after
 * open(). Results are read from the widgets, the parameters and the settings kept per instance.
 */
#include "EditorFixture.h"

#include "dunmoor/editor/panels/Macros.h"
#include "dunmoor/editor/panels/ModulationPanel.h"

#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ProcessorParameterBase.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;
using Dunmoor::Panels::MainPanel;

class ModulationAndMacros : public EditorFixture
{
protected:
    ModulationAndMacros() : processor (makeInstance()) {}

    void open() { editor = openEditor (processor); }
    Dunmoor::Panels::ModulationPanel& modulation()
    {
        return dynamic_cast<Dunmoor::Panels::ModulationPanel&> (editor->getPluginPanel().getMainPanel().getSection (MainPanel::modulation));
    }
    Dunmoor::Panels::MacrosPanel& macros()
    {
        return dynamic_cast<Dunmoor::Panels::MacrosPanel&> (editor->getPluginPanel().getMainPanel().getSection (MainPanel::macros));
    }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeStateRef().getParameter (id); }
    // Takes a value in the parameter's own units, normalises it for the host call, then runs the
    // message queue so that an open editor has caught up on return.
    void setReal (const juce::String& id, float v)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v));
        korvane::test::pumpMessagesFor (20);
    }

    // Searches the top level of the menu by item id and returns an empty string if no item has it.
    static juce::String menuText (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().text;
        return {};
    }

    DunmoorAudioProcessor& processor;
    EditorPtr editor;
};

TEST_F (ModulationAndMacros, TheVelocityMenuShowsStoredAmountsAndTheKnobFollowsTheDestination)
{
    setReal ("VelDestAmountNoise", 0.5f);
    setReal ("VelDestAmountGain", -1.0f);
    // Destination 6 is the noise amount, so the knob should open on VelDestAmountNoise.
    setReal ("VelocityDestination", 6.0f);
    open();

    auto& menuDisplay = modulation().getVelocityDestination();
    EXPECT_EQ (modulation().getVelocityAmount().getName(), "VelDestAmountNoise");
    // Item ids are the destination plus one: noise, destination 6, is item 7 and its 0.5 reads as
    // 50%; gain, destination 1, is item 2 and its -1 reads as -100%.
    EXPECT_TRUE (menuText (menuDisplay.createModulationMenu(), 7).endsWith (" (50%)"));
    EXPECT_TRUE (menuText (menuDisplay.createModulationMenu(), 2).endsWith (" (-100%)"));
    EXPECT_FALSE (menuText (menuDisplay.createModulationMenu(), 1).contains ("%)")) << "an amount of 0 has no suffix";

    // A locked amount keeps its suffix, whatever the host sends.
    auto& gain = dynamic_cast<korvane::ProcessorParameterBase&> (parameter ("VelDestAmountGain"));
    gain.locked = true;
    // Calls the listeners with 0.75 without changing the parameter itself, so the menu display has
    // to check the lock before it takes over a value it is told.
    parameter ("VelDestAmountGain").sendValueChangedMessageToListeners (0.75f);
    korvane::test::pumpMessagesFor (20);
    // getAmount() takes the destination, not the item id, so 1 is gain here.
    EXPECT_EQ (menuDisplay.getAmount (1), -100);
    // Unlocked again so that the remaining steps run on ordinary parameters.
    gain.locked = false;

    setReal ("VelocityDestination", 1.0f); // from the host
    EXPECT_EQ (modulation().getVelocityAmount().getName(), "VelDestAmountGain");
    menuDisplay.menuItemChosen (3); // destination 2
    korvane::test::pumpMessagesUntil ([&] { return modulation().getVelocityAmount().getName() == "VelDestAmountLfoRate"; });
    EXPECT_EQ (modulation().getVelocityAmount().getName(), "VelDestAmountLfoRate");
}

TEST_F (ModulationAndMacros, ThePitchBendPadlockLocksTheRangeAndShowsTheOverlay)
{
    open();
    auto& padlock = modulation().getPadlock();
    padlock.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE (modulation().getLockOverlay().isVisible());
    // The overlay and the parameter flag are checked together, as one click has to switch both.
    EXPECT_TRUE (dynamic_cast<korvane::ProcessorParameterBase&> (parameter ("PitchBendRange")).locked.load());
    padlock.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FALSE (modulation().getLockOverlay().isVisible());
    EXPECT_FALSE (dynamic_cast<korvane::ProcessorParameterBase&> (parameter ("PitchBendRange")).locked.load());
}

TEST_F (ModulationAndMacros, PressingAMacroShowsItsRingsForTenSeconds)
{
    open();
    auto& macro2 = macros().getMacro (2);
    const auto centre = macro2.getKnob().getLocalBounds().getCentre().toFloat();
    macro2.mouseDown (korvane::test::makeMouseEvent (macro2.getKnob(), centre));
    // The setting holds the number of the macro whose rings show, and 0 stands for none. It is
    // written during the press, so no messages need to run first.
    EXPECT_EQ ((int) processor.perInstanceSettings[ids::coronasAreVisible], 2);
    EXPECT_TRUE (macros().isRingTimerRunning());

    // Calling the callback directly spares the wait. It has to clear the setting and also stop the
    // timer, or it would fire again.
    macros().timerCallback(); // ten seconds later
    EXPECT_EQ ((int) processor.perInstanceSettings[ids::coronasAreVisible], 0);
    EXPECT_FALSE (macros().isRingTimerRunning());
}

TEST_F (ModulationAndMacros, AMacroDropAddsOneMappingAndRaisesTheDisplay)
{
    open();
    auto& macro1 = dynamic_cast<korvane::MacroProcessorParameter&> (parameter ("macro1"));
    // Mappings the macro may start with are removed and the display is left to settle, so the
    // frame read below is a true baseline.
    macro1.clearMappings();
    korvane::test::pumpMessagesFor (20);
    auto* count = macros().getMacro (1).getDisplay();
    ASSERT_NE (count, nullptr);
    const auto before = count->getStrip().getFrameIndex();

    juce::Component* knob = nullptr;
    // A std::function because the lambda calls itself, which it could not do through an auto
    // variable. It walks the whole component tree below the editor.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            if (child->getName() == "FilterFrequency" && dynamic_cast<Dunmoor::Components::Slider*> (child) != nullptr)
                knob = child;
            else
                find (*child);
    };
    find (*editor);
    ASSERT_NE (knob, nullptr);
    auto& target = *dynamic_cast<Dunmoor::Components::Slider*> (knob);

    const juce::DragAndDropTarget::SourceDetails drop ("macro1", &macros().getMacro (1).getHandle(), {});
    // The second drop repeats an existing mapping and must leave the count alone: from frame n the
    // display goes to n + 1, not n + 2.
    for (int i = 0; i < 2; ++i)
        target.itemDropped (drop);
    korvane::test::pumpMessagesFor (20);

    EXPECT_TRUE (macro1.getMapping ("FilterFrequency").isValid());
    // A fresh mapping starts at amount 0, so the drop by itself does not move the target.
    EXPECT_FLOAT_EQ (macro1.getMappingAmount ("FilterFrequency"), 0.0f);
    EXPECT_EQ (count->getStrip().getFrameIndex(), before + 1) << "one mapping, however often dropped";

    // A macro knob takes no drops.
    macros().getMacro (2).getKnob().itemDropped (drop);
    EXPECT_FALSE (macro1.getMapping ("macro2").isValid());
}

} // namespace
