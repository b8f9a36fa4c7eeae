/*
 * Drives the modulation display and the macro widgets through parameter changes, macro mappings
 * and direct handler calls, then reads back labels, menus and the settings tree. The modulation
 * display updates its labels from the message loop, so its tests pump before they expect text. The
 * macro tests read their results at once.
 */
#include "GuiTestSupport.h"

#include "core/tempo/TimeUnit.h"
#include "gui/forms/Macro_Display.h"
#include "gui/forms/MacroDraggable.h"
#include "gui/forms/XMod_Parameter_Display.h"

#include "framework/core/xmod/XModTestRig.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvane::gui
{
namespace
{

using korvane::test::pumpMessagesUntil;

struct XModProcessor : korvane::test::StubProcessor
{
    XModProcessor() : state (*this, &undoManager, "PARAMETERS", korvane::test::makeXModLayout (unit, { "FilterFrequency", "Resonance" })) {}

    // unit and undoManager must stay above state: its initialiser uses both, and members are built
    // in declaration order and destroyed in reverse.
    ohm::mppi::TimeUnit unit;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;
};

TEST (XModParameterDisplayTest, ShowsTheChangedSubParameterHighlightedThenTheNameDimmed)
{
    XModProcessor processor;
    XMod_Parameter_Display display (processor.state, XMod_Parameter_Display::lfo);
    display.setBounds (0, 0, 324, 36);

    auto& depth = *processor.state.getParameter ("FilterFrequencyLfoDepth");
    std::thread audio ([&] { depth.setValueNotifyingHost (0.5f); });
    // After join() the change is complete but no message has been handled, so a label filled by
    // now would have been written off the message thread.
    audio.join();
    EXPECT_TRUE (display.getNameLabel().getText().isEmpty()) << "off the message thread the change is only stored";

    ASSERT_TRUE (pumpMessagesUntil ([&] { return display.getNameLabel().getText().isNotEmpty(); }));
    const auto name = XMod_Parameter_Display::getModulatorName (depth);
    EXPECT_FALSE (name.isEmpty());
    EXPECT_EQ (display.getNameLabel().getText(), name + ": ");
    // The unit follows after a space only if the parameter has a label; otherwise the value text
    // stands alone.
    EXPECT_EQ (display.getValueLabel().getText(), depth.getText (0.5f, 0) + (depth.getLabel().isEmpty() ? "" : " " + depth.getLabel()));
    EXPECT_TRUE (display.getValueLabel().isVisible());
    EXPECT_EQ (display.getNameLabel().findColour (juce::Label::textColourId).getAlpha(), 255);
    EXPECT_EQ (display.getTimerInterval(), 4000);

    // Calling the callback directly spares the four-second wait. It drops the colon, hides the
    // value, dims the name to about 70 percent (178 of 255) and stops the timer, so the display
    // comes to rest.
    display.timerCallback(); // the 4000 ms are up
    EXPECT_EQ (display.getNameLabel().getText(), name);
    EXPECT_FALSE (display.getValueLabel().isVisible());
    EXPECT_EQ (display.getNameLabel().findColour (juce::Label::textColourId).getAlpha(), 178);
    EXPECT_FALSE (display.isTimerRunning());
}

TEST (XModParameterDisplayTest, FollowsOnlyItsOwnKindOfSubParameter)
{
    XModProcessor processor;
    XMod_Parameter_Display envelope (processor.state, XMod_Parameter_Display::envelope);

    processor.state.getParameter ("ResonanceLfoDepth")->setValueNotifyingHost (0.3f);
    // Silence cannot be waited for, so this pumps a fixed 30 ms. The envelope change below then
    // proves that the display was listening all along.
    korvane::test::pumpMessagesFor (30);
    EXPECT_TRUE (envelope.getNameLabel().getText().isEmpty());

    processor.state.getParameter ("ResonanceEnvAmp")->setValueNotifyingHost (0.3f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return envelope.getNameLabel().getText().isNotEmpty(); }));
}

TEST (XModParameterDisplayTest, APressedSliderShowsItsParameter)
{
    XModProcessor processor;
    XMod_Parameter_Display display (processor.state, XMod_Parameter_Display::lfo);
    // There is no attachment here: the slider's name alone leads the display to the parameter.
    Slider rate;
    rate.setName ("FilterFrequencyLfoRate");
    display.sliderPressed (rate);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return display.getNameLabel().getText().isNotEmpty(); }));
    EXPECT_EQ (display.getNameLabel().getText(),
               XMod_Parameter_Display::getModulatorName (*processor.state.getParameter ("FilterFrequencyLfoRate")) + ": ");
}

TEST (MacroDisplayTest, CountsMappingsAndRemovesThemFromItsMenu)
{
    korvane::test::GuiTestProcessor processor;
    juce::ValueTree settings ("perInstanceSettings");
    auto& macro = processor.macro ("macro1");
    Macro_Display display (processor.state, macro, settings);
    // The display's value is the number of mappings, not the macro's own value.
    EXPECT_DOUBLE_EQ (display.getValue(), 0.0);

    macro.addMapping ("FilterFrequency");
    macro.addMapping ("Level");
    EXPECT_DOUBLE_EQ (display.getValue(), 2.0);

    int removeAll = 0;
    juce::StringArray entries;
    const auto menu = display.createMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        entries.add (it.getItem().text);
        if (it.getItem().text == "Remove All")
            removeAll = it.getItem().itemID;
    }
    EXPECT_TRUE (entries.contains ("Filter Frequency"));
    EXPECT_TRUE (entries.contains ("Level"));
    // indexOf returns the first "Remove", which belongs to the mapping added first and must
    // directly follow its name.
    EXPECT_EQ (entries.indexOf ("Remove"), entries.indexOf ("Filter Frequency") + 1);
    ASSERT_NE (removeAll, 0);

    display.handleMenuResult (removeAll);
    EXPECT_DOUBLE_EQ (display.getValue(), 0.0);
    EXPECT_EQ (macro.mappings.getNumChildren(), 0);

    // One undo() brings both mappings back, so removing all has to stay a single undo step,
    // separate from the additions.
    processor.undoManager.undo();
    EXPECT_DOUBLE_EQ (display.getValue(), 2.0) << "the count follows an undo too";
}

TEST (MacroDraggableTest, APressShowsTheMacrosRings)
{
    juce::ValueTree settings ("perInstanceSettings");
    MacroDraggable handle ("macro2", 2, &settings, juce::Colour (0xfffe5000));
    handle.setBounds (0, 0, 40, 40);
    handle.mouseDown (korvane::test::makeMouseEvent (handle, { 20.0f, 20.0f }));
    EXPECT_EQ ((int) settings["coronasAreVisible"], 2);

    // Outside a drag-and-drop container a drag starts nothing and does no harm.
    handle.mouseDrag (korvane::test::makeMouseEvent (handle, { 30.0f, 30.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 20.0f, 20.0f }));
    // Confirms the condition the drag above relies on: the handle has no container above it that
    // could start a drag.
    EXPECT_EQ (juce::DragAndDropContainer::findParentDragContainerFor (&handle), nullptr);
}

} // namespace
} // namespace korvane::gui
