/*
 * Drives the small sequencer widgets by calling their mouse and click handlers directly, then
 * reads the widget and the state tree. Ctrl reaches a widget in two ways: inside the event or
 * click argument, or through JUCE's global current modifiers. The tests separate a user's ctrl
 * gesture, which spreads along the lane, from a tree change made while ctrl is held, which does
 * not. Some effects arrive by message, so the message loop is pumped before they are checked.
 */
#include "SequencerViewFixture.h"

namespace dunmoor_test
{
namespace
{
using namespace Dunmoor::SequencerComponents;

// Keeps the messages in order of arrival, so a test can check both their number and their text.
struct ActionCounter : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

class SequencerWidgetsTest : public SequencerViewTest {};

TEST_F (SequencerWidgetsTest, CtrlDragOfOneVelocityWritesTheWholeLaneAndEveryColumnFollows)
{
    openView();
    auto& slider = column (3).getVelocitySlider();
    ASSERT_EQ (slider.getValue(), 70.0);

    const juce::Point<float> press { 30.0f, 8.0f };
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    slider.mouseDown (mouse (slider, press, ctrl));

    // Drag down until the value reads 40.
    for (float dy = 1.0f; dy < 400.0f && slider.getValue() > 40.0; dy += 1.0f)
        slider.mouseDrag (mouse (slider, press + juce::Point<float> (0.0f, dy), ctrl, press));

    // The release lies one pixel below the press, not where the drag ended; the value must still
    // be the 40 that the last drag gave.
    slider.mouseUp (mouse (slider, press + juce::Point<float> (0.0f, 1.0f), ctrl, press));
    korvane::test::pumpMessagesFor (20);

    ASSERT_EQ (slider.getValue(), 40.0);
    for (int step = 1; step <= 16; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_EQ (numberAt ("Velocity_" + juce::String (step)), 40.0);
        EXPECT_EQ (column (step).getVelocitySlider().getValue(), 40.0);
    }
}

TEST_F (SequencerWidgetsTest, ValuesFromTheTreeNeverSpreadWhileCtrlIsHeld)
{
    openView();
    // Set globally because a tree change carries no modifiers of its own; a slider that asks for
    // the current keys would see ctrl held.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier);

    tree().setProperty ("Velocity_5", 33.0, nullptr);   // a patch, a reset or a recorded note
    tree().setProperty ("Probability_2", 12.0, nullptr);
    tree().setProperty ("Note_7", 64, nullptr);          // moves step 7's octave slider
    korvane::test::pumpMessagesFor (30);

    EXPECT_EQ (column (5).getVelocitySlider().getValue(), 33.0);
    // 64 is 5 x 12 + 4, hence octave 5. The slider's move must not spread to the other steps,
    // neither as notes nor as Octave_ properties.
    EXPECT_EQ (column (7).getOctaveSlider().getValue(), 5.0);

    for (int step = 1; step <= 16; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_EQ (numberAt ("Velocity_" + juce::String (step)), step == 5 ? 33.0 : 70.0);
        EXPECT_EQ (numberAt ("Probability_" + juce::String (step)), step == 2 ? 12.0 : 100.0);
        EXPECT_EQ (intAt ("Note_" + juce::String (step)), step == 7 ? 64 : -1);
        if (step != 7)
        {
            EXPECT_FALSE (tree().hasProperty (juce::Identifier ("Octave_" + juce::String (step))));
        }
    }
}

TEST_F (SequencerWidgetsTest, AccentClickSetsOneStepAndCtrlClickSetsTheLane)
{
    openView();
    auto* accent = findNamed<GroupButton> (column (4), "Accent_4");
    ASSERT_NE (accent, nullptr);

    accent->clicked (juce::ModifierKeys());
    EXPECT_TRUE ((bool) tree()["Accent_4"]);
    EXPECT_FALSE ((bool) tree()["Accent_5"]);
    EXPECT_TRUE (accent->getToggleState());

    auto* other = findNamed<GroupButton> (column (9), "Accent_9");
    // Step 4 is already on and must stay on: the lane takes the clicked button's new state instead
    // of each step being flipped.
    other->clicked (juce::ModifierKeys::ctrlModifier);   // off, so the lane turns on

    for (int step = 1; step <= 16; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_TRUE ((bool) tree()[juce::Identifier ("Accent_" + juce::String (step))]);
    }
}

TEST_F (SequencerWidgetsTest, ButtonSliderStepsAndWraps)
{
    juce::ValueTree t ("T");
    t.setProperty ("Mode", 3, nullptr);
    ButtonSlider slider (juce::Identifier ("Mode"), t, "none.png", 4);
    slider.setBounds (0, 0, 100, 16);
    // Starts on the last of the four positions, 0 to 3, so the first press wraps to 0 and the
    // second gives 1.
    slider.setValue (3.0, juce::dontSendNotification);

    slider.mouseDown (mouse (slider, { 5.0f, 5.0f }));
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_EQ ((int) t["Mode"], 0);

    slider.mouseDown (mouse (slider, { 5.0f, 5.0f }));
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (slider.getValue(), 1.0);
}

TEST_F (SequencerWidgetsTest, NotchedSlidersSnapToTheNearestNotchUnlessShiftIsHeld)
{
    openView();
    auto* slider = findNamed<NotchedSlider> (editor(), "GateLengthUpper");
    ASSERT_NE (slider, nullptr);

    // The notches here lie 5 apart and a tie goes up, so 12.5 becomes 15 while 12.4 falls back to
    // 10. With shift the notches are skipped, but the value is still a whole number. The last two
    // rows end on the limits of the range, 0 and 100.
    const struct { double attempt; bool shift; double shown; } cases[] {
        { 12.5, false, 15.0 }, { 12.4, false, 10.0 }, { 12.4, true, 12.0 }, { -3.0, false, 0.0 }, { 99.0, false, 100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attempt);
        // snapValue takes no modifiers, so shift has to be visible in the global key state when it
        // is called.
        juce::ModifierKeys::currentModifiers = c.shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
        slider->setValue (slider->snapValue (c.attempt, juce::Slider::absoluteDrag), juce::sendNotificationSync);
        EXPECT_EQ (slider->getValue(), c.shown);
    }
}

TEST_F (SequencerWidgetsTest, MidiDragSendsOncePerDragAndNothingForAClick)
{
    DraggableButton button ("SeqMidi", "none.png");
    button.message = "midi_drag";
    button.setBounds (0, 0, 136, 32);
    ActionCounter counter;
    button.addActionListener (&counter);

    const juce::Point<float> press { 10.0f, 10.0f };
    // Calling through the Component base, where the mouse handlers are public, works whatever
    // access the button class gives them.
    auto& target = static_cast<juce::Component&> (button);
    target.mouseDown (mouse (button, press));
    target.mouseUp (mouse (button, press));
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (counter.messages.size(), 0);

    // Twenty moves of 5 pixels within one press must give one message, not one per move.
    target.mouseDown (mouse (button, press));
    for (int i = 1; i <= 20; ++i)
        target.mouseDrag (mouse (button, press + juce::Point<float> ((float) i * 5.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, press));
    target.mouseUp (mouse (button, press + juce::Point<float> (100.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, press));
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (counter.messages, juce::StringArray { "midi_drag" });

    // The counter is declared after the button and so is destroyed first; the button must not keep
    // a pointer to it.
    button.removeActionListener (&counter);
}

} // namespace
} // namespace dunmoor_test
