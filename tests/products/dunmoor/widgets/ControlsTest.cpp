/*
 * Drives the instrument's controls with synthetic mouse events and calls, then reads back the
 * parameter or tree property each one edits, along with its layout and some of its drawing.
 * Changes to parameters reach the widgets, and the widgets' changes the parameters, by way of the
 * message queue, so those tests pump messages between an action and its check. The loop indicators
 * work on a ValueTree, whose changes show at once. Tests that need real images write a data
 * container before they build the widget, and it is deleted at the end of the test.
 */
#include "dunmoor/widgets/LoopIndicators.h"
#include "dunmoor/widgets/SegmentDisplay.h"
#include "dunmoor/widgets/IncDecButtons.h"
#include "dunmoor/widgets/Keyboard.h"
#include "dunmoor/widgets/OctaveSelector.h"
#include "dunmoor/widgets/Wheel.h"
#include "dunmoor/widgets/TopLevelPanel.h"
#include "dunmoor/engine/Synthesiser.h"   // the wheel test reads the synthesiser's hold flag

#include "ContainerFixture.h"
#include "DesktopSupport.h"
#include "WidgetFixture.h"

namespace
{

using namespace Dunmoor::Components;
using dunmoor_test::WidgetTest;

// Segment displays ---------------------------------------------------------------------------

class DunmoorSegmentDisplay : public WidgetTest
{
protected:
    // A menu click leaves a popup window open, which must not live on into the next test.
    void TearDown() override { juce::PopupMenu::dismissAllActiveMenus(); }

    // Only the release is sent, because that is where the display decides between a step and the
    // menu. The press position travels inside the event as down, and the short pump lets the
    // resulting change arrive.
    void release (SegmentDisplay& d, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                  juce::Point<float> down = { -1.0f, -1.0f })
    {
        d.mouseUp (mouse (d, at, mods, down));
        korvane::test::pumpMessagesFor (10);
    }
};

// KeyboardMode has four choices, 0 to 3, so the first click wraps from 3 to 0 and the second goes
// on to 1.
TEST_F (DunmoorSegmentDisplay, ClickModeZeroStepsUpAndWrapsUnlessPressedInTheCorner)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "menu clicks open a menu window";

    SegmentDisplay display ("KeyboardMode", state(), 2, SegmentDisplay::cornerMenu);
    display.setSize (150, 44);
    // The menu corner is the 20 x 20 square at the top right: 150 - 20 = 130.
    EXPECT_EQ (display.getMenuCorner(), juce::Rectangle<int> (130, 0, 20, 20));
    EXPECT_EQ (display.getName(), "KeyboardMode");

    setPlain ("KeyboardMode", 3.0f);
    korvane::test::pumpMessagesFor (10);

    release (display, { 75.0f, 22.0f });
    EXPECT_EQ (plain ("KeyboardMode"), 0.0f);
    release (display, { 75.0f, 22.0f });
    EXPECT_EQ (plain ("KeyboardMode"), 1.0f);

    // Pressed in the corner, released anywhere: the menu, no step.
    release (display, { 75.0f, 22.0f }, juce::ModifierKeys::leftButtonModifier, { 140.0f, 10.0f });
    EXPECT_EQ (plain ("KeyboardMode"), 1.0f);
    // The right button never steps, even when the click is outside the corner.
    release (display, { 75.0f, 22.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (plain ("KeyboardMode"), 1.0f);
}

// The display is 44 high, so the halves meet at 22. Stepping wraps at both ends of the range: down
// from 1 gives 16, and up from 16 gives 1.
TEST_F (DunmoorSegmentDisplay, ClickModeOneStepsDownInTheUpperHalfAndUpElsewhere)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "menu clicks open a menu window";

    SegmentDisplay display ("Polyphony", state(), 3, SegmentDisplay::halves);
    display.setSize (100, 44);

    setPlain ("Polyphony", 1.0f);
    korvane::test::pumpMessagesFor (10);
    release (display, { 50.0f, 10.0f });
    EXPECT_EQ (plain ("Polyphony"), 16.0f);

    release (display, { 50.0f, 30.0f });
    EXPECT_EQ (plain ("Polyphony"), 1.0f);
    release (display, { 50.0f, 80.0f }); // released outside: up
    EXPECT_EQ (plain ("Polyphony"), 2.0f);

    // Without ctrl this click in the upper half would step from 2 down to 1.
    release (display, { 50.0f, 10.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (plain ("Polyphony"), 2.0f);

    // Other click modes do nothing, menu clicks included; dragging never changes the value.
    SegmentDisplay inert ("Polyphony", state(), 3, 7);
    inert.setSize (100, 44);
    release (inert, { 50.0f, 10.0f });
    release (inert, { 50.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    inert.mouseDown (mouse (inert, { 50.0f, 30.0f }));
    inert.mouseDrag (mouse (inert, { 50.0f, -300.0f }, juce::ModifierKeys::leftButtonModifier, { 50.0f, 30.0f }));
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (plain ("Polyphony"), 2.0f);
}

TEST_F (DunmoorSegmentDisplay, TheMenuListsEveryChoiceWithTheCurrentTicked)
{
    SegmentDisplay display ("KeyboardMode", state(), 2, SegmentDisplay::cornerMenu);
    setPlain ("KeyboardMode", 1.0f);
    korvane::test::pumpMessagesFor (10);

    // Item ids are the choice plus 1, because a juce popup menu reserves 0 for being dismissed.
    // The current value 1 is therefore ticked as id 2, and choosing id 4 below sets the value 3.
    const dunmoor_test::MenuContents menu (display.createMenu());
    EXPECT_EQ (menu.ids, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (menu.texts, juce::StringArray ({ "Poly", "Single (Legato)", "Multi (Mono)", "Autoglide" }));
    EXPECT_EQ (menu.ticked, 2);

    display.menuItemChosen (4);
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (plain ("KeyboardMode"), 3.0f);

    // A custom text function replaces the parameter's own names and receives the choice counted
    // from 0, not the item id.
    display.itemText = [] (int i) { return "Mode " + juce::String (i); };
    EXPECT_EQ (dunmoor_test::MenuContents (display.createMenu()).texts[0], "Mode 0");
}

TEST_F (DunmoorSegmentDisplay, TypesNameTheirImagesAndAnUnknownIdStaysUnbound)
{
    EXPECT_STREQ (SegmentDisplay::getTypeInfo (8).imageName, SegmentDisplay::getTypeInfo (5).imageName);
    EXPECT_EQ (SegmentDisplay::getTypeInfo (3).frames, 16);
    EXPECT_EQ (SegmentDisplay::getTypeInfo (10).frames, 0);

    // An id without a parameter must still give a usable control: its name stays empty and it
    // keeps the slider's default range.
    SegmentDisplay unbound ("NoSuchParameter", state(), 0, SegmentDisplay::halves);
    EXPECT_EQ (unbound.getName(), "");
    EXPECT_EQ (unbound.createMenu().getNumItems(), 11); // juce's own 0..10
}

// Small controls -----------------------------------------------------------------------------

class DunmoorSmallControls : public WidgetTest {};

TEST_F (DunmoorSmallControls, IncDecButtonsStepWithinTheRangeAndDrawOnlyTheirStrips)
{
    IncDecButtons buttons ("OctaveUpDown", state());
    EXPECT_EQ (buttons.getName(), "OctaveUpDown");
    EXPECT_EQ (buttons.getWidth(), 178);
    EXPECT_EQ (buttons.getHeight(), 58);

    juce::Button* up = nullptr;
    juce::Button* down = nullptr;

    // The buttons are told apart by their text, so the order of the children does not matter; any
    // button not marked "+" is taken as the decrement one.
    for (auto* child : buttons.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            (b->getButtonText() == "+" ? up : down) = b;

    ASSERT_NE (up, nullptr);
    ASSERT_NE (down, nullptr);
    EXPECT_LT (down->getX(), up->getX());

    setPlain ("OctaveUpDown", 2.0f);
    korvane::test::pumpMessagesFor (10);
    // triggerClick posts a message instead of clicking at once, so the value can only be checked
    // after pumping. The parameter is already at its top of 2 and has to stay there, as these
    // buttons do not wrap.
    up->triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (plain ("OctaveUpDown"), 2.0f);
    down->triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (plain ("OctaveUpDown"), 1.0f);

    Dunmoor::LookAndFeel::IncDecButtons lf (IncDecButtons::decrementImage, IncDecButtons::incrementImage);
    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    juce::TextButton minus ("-");
    // The last two arguments are highlighted and down. Only down selects the strip's second frame,
    // so hovering over a button leaves its picture unchanged.
    lf.drawButtonBackground (g, minus, {}, false, true);
    EXPECT_EQ (lf.decrementStrip.getValue(), 1.0f);
    lf.drawButtonBackground (g, minus, {}, true, false);
    EXPECT_EQ (lf.decrementStrip.getValue(), 0.0f);
}

TEST_F (DunmoorSmallControls, TheOctaveSelectorIsOneLearnableControlOverItsLedsAndButtons)
{
    // Declared before the selector, so it is destroyed after it and the file stays in place for as
    // long as the widget exists.
    korvane::test::ScopedContainer container;
    container.add ("Misc/led-octave.png", korvane::test::makeStrip (165, 20, 5, juce::Colours::orange));
    container.write();

    OctaveSelector selector (processor->parameters);
    EXPECT_EQ (selector.getName(), "OctaveUpDown");
    EXPECT_EQ (selector.getWidth(), 156);
    // Only the outer selector carries the parameter's id as its name. The parts inside are left
    // unnamed, so the id occurs once in the component tree.
    EXPECT_EQ (selector.leds.getName(), "");
    EXPECT_EQ (selector.buttons.getName(), "");
    EXPECT_EQ (selector.leds.getParentComponent(), &selector);
    EXPECT_EQ (selector.leds.getPosition(), juce::Point<int> (-9, 10));
    EXPECT_EQ (selector.buttons.getPosition(), juce::Point<int> (-12, 32));

    setPlain ("OctaveUpDown", 1.0f);
    korvane::test::pumpMessagesFor (10);
    // The five frames stand for the values -2 to 2, so the value 1 shows frame 3.
    EXPECT_EQ (selector.leds.getStrip().getFrameIndex(), 3);

    // Five frames across 165 pixels make 33 pixels per value, so a click at x = 1 falls on the
    // first LED and selects -2.
    selector.leds.mouseDown (mouse (selector.leds, { 1.0f, 10.0f }));
    selector.leds.mouseUp (mouse (selector.leds, { 1.0f, 10.0f }));
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (plain ("OctaveUpDown"), -2.0f);
}

TEST_F (DunmoorSmallControls, ThePitchWheelHoldsOffMidiBendWhileDraggedAndReturnsToZero)
{
    processor->prepareToPlay (48000.0, 256);
    // Sends a 14-bit bend, 0 to 16383 with the centre at 8192, through a real audio block, then
    // pumps so that the parameter can follow.
    auto sendBend = [&] (int value)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::pitchWheel (1, value), 0);
        processor->processBlock (buffer, midi);
        korvane::test::pumpMessagesFor (5);
    };
    // The flag belongs to the synthesiser, so the reference stays valid after the wheel is
    // destroyed at the end of the inner scope.
    auto& held = processor->getSynthesiser().pitchWheelHeld;

    {
        Wheel wheel ("PitchBendWheel", state(), Wheel::pitchBend);
        wheel.setSize (90, 250);

        wheel.mouseDown (mouse (wheel, { 45.0f, 125.0f }));
        EXPECT_TRUE (held.load());
        // Moving up from y = 125 to 60 raises the value. The press position is passed along
        // because a drag is measured from it.
        wheel.mouseDrag (mouse (wheel, { 45.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier, { 45.0f, 125.0f }));
        const auto dragged = plain ("PitchBendWheel");
        EXPECT_GT (dragged, 0.0f);

        sendBend (0); // full bend down from a controller: ignored while held
        EXPECT_EQ (plain ("PitchBendWheel"), dragged);

        wheel.mouseUp (mouse (wheel, { 45.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier, { 45.0f, 125.0f }));
        EXPECT_FALSE (held.load());
        korvane::test::pumpMessagesFor (20);
        EXPECT_EQ (plain ("PitchBendWheel"), 0.0f);

        // A full bend upwards is accepted again, which shows that letting go has ended the hold.
        sendBend (16383);
        EXPECT_GT (plain ("PitchBendWheel"), 0.9f);

        // Destroyed while held: the flag does not stay set.
        wheel.mouseDown (mouse (wheel, { 45.0f, 125.0f }));
        EXPECT_TRUE (held.load());
    }
    EXPECT_FALSE (held.load());
    processor->releaseResources();
}

TEST_F (DunmoorSmallControls, TheModWheelStaysWhereReleased)
{
    Wheel wheel ("ControlWheel", state(), Wheel::modulation);
    wheel.setSize (90, 250);
    wheel.mouseDown (mouse (wheel, { 45.0f, 125.0f }));
    // Only the pitch bend style sets the hold flag; pressing the modulation wheel must not block
    // incoming bend.
    EXPECT_FALSE (processor->getSynthesiser().pitchWheelHeld.load());
    wheel.mouseDrag (mouse (wheel, { 45.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier, { 45.0f, 125.0f }));
    wheel.mouseUp (mouse (wheel, { 45.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier, { 45.0f, 125.0f }));
    korvane::test::pumpMessagesFor (20);
    EXPECT_GT (plain ("ControlWheel"), 0.0f);
}

// Notes 36 to 72 are three octaves and the closing C, so 3 x 7 + 1 = 22 white keys share the width
// of 1914 pixels, 87 each.
TEST_F (DunmoorSmallControls, TheKeyboardShowsNotes36To72WithBlackKeysOverWhite)
{
    korvane::test::ScopedContainer container;
    container.add ("Keys/white-up.png", korvane::test::makeStrip (8, 40, 1, juce::Colours::white));
    container.add ("Keys/white-down.png", korvane::test::makeStrip (8, 40, 1, juce::Colours::grey));
    container.add ("Keys/black-up.png", korvane::test::makeStrip (8, 40, 1, juce::Colours::black));
    container.add ("Keys/black-down.png", korvane::test::makeStrip (8, 40, 1, juce::Colours::darkgrey));
    container.write();

    Keyboard keyboard (processor->keyboardState);
    keyboard.setSize (1914, 492);

    EXPECT_EQ (keyboard.getRangeStart(), 36);
    EXPECT_EQ (keyboard.getRangeEnd(), 72);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 87.0f);

    int whites = 0;
    for (int note = keyboard.getRangeStart(); note <= keyboard.getRangeEnd(); ++note)
        whites += juce::MidiMessage::isMidiNoteBlack (note) ? 0 : 1;
    EXPECT_EQ (whites, 22);

    const auto image = keyboard.createComponentSnapshot (keyboard.getLocalBounds(), true, 1.0f);
    // The centre of the C sharp lies over the white keys beneath it, so a black pixel there proves
    // the drawing order. The white pixel is taken near the lower edge of C, below the black keys.
    const auto cSharp = keyboard.getRectangleForKey (37).getCentre().toInt();
    const auto c = keyboard.getRectangleForKey (36);
    EXPECT_EQ (image.getPixelAt (cSharp.x, cSharp.y).getARGB(), juce::Colours::black.getARGB());
    EXPECT_EQ (image.getPixelAt ((int) c.getX() + 10, (int) c.getBottom() - 20).getARGB(), juce::Colours::white.getARGB());
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0); // the rounded corner is clipped
}

// Loop indicators ----------------------------------------------------------------------------

TEST (DunmoorLoopIndicators, DragTheMarkersAlongTheStepBoundaries)
{
    juce::ValueTree sequencer ("sequencer");
    // Set before the indicators are built and with no EndPoint, so that construction has to pick
    // up the saved start and fall back to 16 for the end.
    sequencer.setProperty ("StartPoint", 1, nullptr);
    LoopIndicators loop (sequencer, "Indicators/sequencer-loop-start.png", "Indicators/sequencer-loop-end.png");
    loop.setSize (640, 455);
    EXPECT_EQ (loop.getStart(), 1); // saved points show at once

    auto at = [&] (float x, float downX) { return korvane::test::makeMouseEvent (loop, { x, 10.0f }, juce::ModifierKeys::leftButtonModifier, { downX, 10.0f }); };

    // Sixteen steps across 640 pixels are 40 pixels each, so the start marker stands at 40 and a
    // press at 50 is near enough to grab it.
    loop.mouseDown (at (50.0f, 50.0f));
    EXPECT_TRUE (loop.isDraggingStart());
    loop.mouseDrag (at (139.0f, 50.0f));
    EXPECT_EQ ((int) sequencer["StartPoint"], 3);
    // The tree had no EndPoint until now; dragging the start writes both properties.
    EXPECT_EQ ((int) sequencer["EndPoint"], 16);
    EXPECT_EQ (loop.getStart(), 3);
    // A drag far beyond the right edge stops at 15, so at least one step is left before the end at
    // 16.
    loop.mouseDrag (at (5000.0f, 50.0f));
    EXPECT_EQ ((int) sequencer["StartPoint"], 15);
    loop.mouseUp (at (5000.0f, 50.0f));
    EXPECT_FALSE (loop.isDraggingStart());

    // Without an end image the end marker is grabbed at w x end - 2.
    loop.mouseDown (at (638.0f, 638.0f));
    EXPECT_TRUE (loop.isDraggingEnd());
    // In the other direction the end stops at 1 and never reaches 0.
    loop.mouseDrag (at (-500.0f, 638.0f));
    EXPECT_EQ ((int) sequencer["EndPoint"], 1);
    loop.mouseUp (at (-500.0f, 638.0f));

    loop.mouseDown (at (300.0f, 300.0f)); // half a step from neither
    EXPECT_FALSE (loop.isDraggingStart() || loop.isDraggingEnd());
}

// Without properties the loop covers all steps, 0 to 16. Values from the tree are limited when
// they are read: the start to 0 to 15 and the end to 1 to 16.
TEST (DunmoorLoopIndicators, ShowTheTreeValuesClamped)
{
    juce::ValueTree sequencer ("sequencer");
    LoopIndicators loop (sequencer, "Indicators/sequencer-loop-start.png", "Indicators/sequencer-loop-end.png");
    EXPECT_EQ (loop.getStart(), 0);
    EXPECT_EQ (loop.getEnd(), 16);

    sequencer.setProperty ("EndPoint", 20, nullptr);
    EXPECT_EQ (loop.getEnd(), 16);
    sequencer.setProperty ("StartPoint", -3, nullptr);
    EXPECT_EQ (loop.getStart(), 0);
    sequencer.setProperty ("EndPoint", 0, nullptr);
    EXPECT_EQ (loop.getEnd(), 1);
    // The end still stands at 1 here, yet the start shows 15, so each point is limited by its own
    // range and not by the other point.
    sequencer.setProperty ("StartPoint", 16, nullptr);
    EXPECT_EQ (loop.getStart(), 15);
}

// Placement ----------------------------------------------------------------------------------

TEST (DunmoorPlacement, ControlsGoToDesignPointsOfTheirTopLevelPanel)
{
    TopLevelPanel panel;
    juce::Component section, control;
    panel.setBounds (0, 0, 2600, 1059);
    section.setBounds (100, 200, 500, 300);
    // The scaling makes panel and section coordinates differ by more than an offset. Panel point
    // (300, 400) is (600, 800) before scaling, and less the section's corner (100, 200) the
    // control has to sit at (500, 600) in its parent.
    section.setTransform (juce::AffineTransform::scale (0.5f));
    panel.addChildComponent (section);
    section.addChildComponent (control);
    control.setSize (40, 20);

    setTopLeftInPanel (control, 300, 400);
    EXPECT_EQ (panel.getLocalPoint (&control, juce::Point<int>()), juce::Point<int> (300, 400));
    EXPECT_EQ (control.getWidth(), 40);

    const auto before = control.getPosition();
    // Placing the control again must not move it, so the position has to be worked out afresh from
    // the panel point and not added to the current one.
    setTopLeftInPanel (control, 300, 400);
    EXPECT_EQ (control.getPosition(), before);
}

} // namespace
