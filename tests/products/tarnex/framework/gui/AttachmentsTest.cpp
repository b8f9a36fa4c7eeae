/*
 * Checks the two-way link between a parameter and a button or slider: a change made through the
 * rig must move the control, and a user action on the control must write back as a gesture. Each
 * test builds its own rig, then the control, then the attachment, so the attachment is destroyed
 * before the control and parameter it refers to. Clicks sent with triggerClick and a slider
 * refresh's notification arrive through the message queue, so those tests pump messages before
 * checking; the other paths are expected to work synchronously. Locks and the enabled flag are
 * tested as ways to hold the link still.
 */
#include "TarnexGuiRig.h"

#include "support/MessagePump.h"
#include "tarnex/framework/gui/ButtonAttachment.h"
#include "tarnex/framework/gui/SliderAttachment.h"

#include <gtest/gtest.h>

namespace tarnex::test
{
namespace
{
using korvane::gui::ButtonAttachment;
using korvane::gui::SliderAttachment;

// The fixed point (5, 5) lies inside the 100 x 100 sliders used below. Drags start from here and
// replace only the position.
juce::MouseEvent clickOn (juce::Component& component, juce::ModifierKeys modifiers, int clicks = 1)
{
    return mouseEventOn (component, { 5.0f, 5.0f }, modifiers, clicks);
}

TEST (TarnexButtonAttachment, TakesTheNameAndShowsOnFromHalfWay)
{
    TarnexGuiRig rig;
    juce::ToggleButton delay, unison;
    ButtonAttachment delayAttachment (&rig.parameter ("DelayState"), delay, &rig.undoManager);
    ButtonAttachment unisonAttachment (&rig.parameter ("Unison"), unison, &rig.undoManager);

    EXPECT_EQ (delay.getName(), "DelayState");
    EXPECT_TRUE (delay.getToggleState()) << "the delay starts on";
    EXPECT_FALSE (unison.getToggleState());

    rig.setPlain ("Unison", 1.0f);
    EXPECT_TRUE (unison.getToggleState());
    rig.setPlain ("Unison", 0.0f);
    EXPECT_FALSE (unison.getToggleState());

    // A stepped parameter 0..3 shows on from plain 0.5, so a click's plain 1 reads as on.
    juce::ToggleButton mode;
    ButtonAttachment modeAttachment (&rig.parameter ("KeyboardMode"), mode, &rig.undoManager);
    for (const auto& [plain, on] : { std::pair { 1.0f, true }, { 2.0f, true }, { 3.0f, true }, { 0.0f, false } })
    {
        SCOPED_TRACE (plain);
        // The values run 1, 2, 3, 0, so the last step also shows that the button goes off again
        // after having been on.
        rig.setPlain ("KeyboardMode", plain);
        EXPECT_EQ (mode.getToggleState(), on);
    }
}

/** Counts the change gestures of one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // begun or ended.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, begun = 0, ended = 0;
};

TEST (TarnexButtonAttachment, ClicksSetThePlainValuesOneAndZeroAsOneGestureEach)
{
    TarnexGuiRig rig;
    auto& keyboardMode = rig.parameter ("KeyboardMode");
    juce::ToggleButton mode;
    mode.setClickingTogglesState (true);
    ButtonAttachment attachment (&keyboardMode, mode, &rig.undoManager);

    rig.setPlain ("KeyboardMode", 3.0f);
    // Created after the parameter is set to 3, so that change is not counted and the totals below
    // come from the two clicks alone.
    GestureCounter gestures (keyboardMode);
    mode.triggerClick();
    // triggerClick only posts a message, so nothing has changed when it returns. The wait's result
    // is ignored because the next expectation fails anyway if the value never moved.
    korvane::test::pumpMessagesUntil ([&] { return rig.plain ("KeyboardMode") < 3.0f; });
    EXPECT_FLOAT_EQ (rig.plain ("KeyboardMode"), 0.0f) << "on -> off writes plain 0, whatever the range";

    mode.triggerClick();
    korvane::test::pumpMessagesUntil ([&] { return rig.plain ("KeyboardMode") > 0.0f; });
    EXPECT_FLOAT_EQ (rig.plain ("KeyboardMode"), 1.0f) << "off -> on writes plain 1, so 2 and 3 are never reached";
    EXPECT_TRUE (mode.getToggleState());
    // Two clicks, 3 to 0 and then 0 to 1, give two begins, two ends and two value changes. A click
    // that wrote twice or left its gesture open would upset these counts.
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
    EXPECT_EQ (gestures.changes, 2);
}

TEST (TarnexButtonAttachment, ALockedParameterLeavesTheButtonAndRefreshShowsTheParameter)
{
    TarnexGuiRig rig;
    auto& unison = rig.parameter ("Unison");
    juce::ToggleButton button;
    ButtonAttachment attachment (&unison, button, &rig.undoManager);

    TarnexGuiRig::setLocked (unison, true);
    // This only tells the listeners of a new value; the parameter's stored value stays off. The
    // refresh below relies on that when it expects the button to return to off.
    unison.sendValueChangedMessageToListeners (1.0f);
    EXPECT_FALSE (button.getToggleState()) << "a locked parameter's change does not move the button";

    TarnexGuiRig::setLocked (unison, false);
    // Makes the button disagree with the parameter without writing to it, so the refresh has a
    // difference to correct.
    button.setToggleState (true, juce::dontSendNotification);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    attachment.refresh();
    EXPECT_FALSE (button.getToggleState());
    // No messages are pumped between refresh and this check, so the click callback must have run
    // inside refresh itself.
    EXPECT_EQ (clicks, 1) << "refresh notifies at once";
}

TEST (TarnexSliderAttachment, TakesTheRangeSkewTextsAndPosition)
{
    TarnexGuiRig rig;
    auto& glide = rig.parameter ("Portamento");
    // Set before the attachment exists, so the slider can only get 1.2 by reading the parameter's
    // position on construction.
    rig.setPlain ("Portamento", 1.2f);
    juce::Slider slider;
    SliderAttachment attachment (glide, slider, &rig.undoManager);

    const auto range = glide.getNormalisableRange();
    EXPECT_EQ (slider.getName(), "Portamento");
    EXPECT_DOUBLE_EQ (slider.getMinimum(), range.start);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), range.end);
    EXPECT_DOUBLE_EQ (slider.getInterval(), range.interval);
    EXPECT_NE (range.skew, 1.0f) << "the glide is skewed, which is what this test is about";
    EXPECT_NEAR (slider.getSkewFactor(), range.skew, 1e-6);
    EXPECT_NEAR (slider.getValue(), 1.2, 1e-3);

    // Compares the slider's mapping with the range's at both ends and at points between them. With
    // a skew of 1 a plain linear slider would pass too, hence the check above.
    for (const double proportion : { 0.0, 0.25, 0.5, 0.9, 1.0 })
    {
        SCOPED_TRACE (proportion);
        EXPECT_NEAR (slider.proportionOfLengthToValue (proportion), range.convertFrom0to1 ((float) proportion), 1e-4);
    }

    // getText takes a normalised value, so the plain 1.2 is converted first, while the slider is
    // asked with the plain value directly.
    EXPECT_EQ (slider.getTextFromValue (1.2), glide.getText (glide.convertTo0to1 (1.2f), 0));
}

TEST (TarnexSliderAttachment, DoubleClickReturnsToTheDefaultAndNoSingleClickDoes)
{
    TarnexGuiRig rig;
    auto& glide = rig.parameter ("Portamento");
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 100, 100);
    SliderAttachment attachment (glide, slider, &rig.undoManager);

    slider.setValue (2.0, juce::sendNotificationSync);
    ASSERT_NEAR (rig.plain ("Portamento"), 2.0f, 1e-3);

    // JUCE's double-click return value by default also answers to a single alt-click, so alt is
    // the modifier most likely to reset the slider here.
    for (const auto modifier : { juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier, juce::ModifierKeys::noModifiers })
    {
        SCOPED_TRACE (modifier);
        slider.mouseDown (clickOn (slider, juce::ModifierKeys (modifier)));
        slider.mouseUp (clickOn (slider, juce::ModifierKeys (modifier)));
        EXPECT_NEAR (slider.getValue(), 2.0, 1e-3) << "a single click never resets";
    }

    slider.mouseDoubleClick (clickOn (slider, {}, 2));
    // The default is stored normalised from 0 to 1 and has to be converted before it can be
    // compared with the slider's plain value.
    const auto defaultValue = glide.convertFrom0to1 (glide.getDefaultValue());
    EXPECT_NEAR (slider.getValue(), defaultValue, 1e-4);
    EXPECT_NEAR (rig.plain ("Portamento"), defaultValue, 1e-4);
}

TEST (TarnexSliderAttachment, ADragIsOneGestureAndALockHoldsTheSlider)
{
    TarnexGuiRig rig;
    auto& glide = rig.parameter ("Portamento");
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 100, 100);
    SliderAttachment attachment (glide, slider, &rig.undoManager);
    GestureCounter gestures (glide);

    slider.mouseDown (clickOn (slider, {}));
    // Upward movement raises a vertical-drag slider, and y falls as the mouse goes up. The three
    // positions must give three value changes inside a single begin and end pair.
    for (const float y : { -20.0f, -60.0f, -120.0f })
        slider.mouseDrag (clickOn (slider, {}).withNewPosition (juce::Point<float> (5.0f, y)));
    slider.mouseUp (clickOn (slider, {}).withNewPosition (juce::Point<float> (5.0f, -120.0f)));
    EXPECT_GT (rig.plain ("Portamento"), 0.1f);
    EXPECT_NEAR (rig.plain ("Portamento"), (float) slider.getValue(), 1e-4);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_EQ (gestures.changes, 3);

    TarnexGuiRig::setLocked (glide, true);
    // Only the listeners hear of 2.5; the stored value is still the one the drag left. The slider
    // must therefore still match the parameter, not the announced value.
    glide.sendValueChangedMessageToListeners (glide.convertTo0to1 (2.5f));
    EXPECT_NEAR (slider.getValue(), rig.plain ("Portamento"), 1e-4) << "a locked parameter's change leaves the slider";

    TarnexGuiRig::setLocked (glide, false);
    rig.setPlain ("Portamento", 2.5f);
    EXPECT_NEAR (slider.getValue(), 2.5, 1e-3);
}

TEST (TarnexSliderAttachment, TheEnabledFlagHoldsBothWays)
{
    TarnexGuiRig rig;
    auto& glide = rig.parameter ("Portamento");
    juce::Slider slider;
    SliderAttachment attachment (glide, slider, &rig.undoManager);

    attachment.enabled = false;
    slider.setValue (1.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.plain ("Portamento"), 0.0f, 1e-6) << "a disabled slider sets nothing";
    rig.setPlain ("Portamento", 2.0f);
    EXPECT_NEAR (slider.getValue(), 1.0, 1e-3) << "and follows nothing";
    attachment.refresh();
    // A refresh notifies through the message queue, so messages are pumped to give a late update
    // its chance to arrive before the slider is checked.
    korvane::test::pumpMessagesFor (5);
    EXPECT_NEAR (slider.getValue(), 1.0, 1e-3) << "not even a refresh";

    attachment.enabled = true;
    // Enabling alone is not expected to bring the two together: the slider is at 1 and the
    // parameter at 2 until this next change reaches the slider.
    rig.setPlain ("Portamento", 0.5f);
    EXPECT_NEAR (slider.getValue(), 0.5, 1e-3);
    slider.setValue (1.5, juce::sendNotificationSync);
    EXPECT_NEAR (rig.plain ("Portamento"), 1.5f, 1e-3);
}

TEST (TarnexSliderAttachment, RefreshClampsAndSnapsThePositionAndNotifiesLater)
{
    TarnexGuiRig rig;
    auto& polyphony = rig.parameter ("Polyphony");
    juce::Slider slider;
    SliderAttachment attachment (polyphony, slider, &rig.undoManager);

    int notified = 0;
    slider.onValueChange = [&] { ++notified; };
    // Places the slider silently, so that the count starts at zero and the refresh has a position
    // to correct.
    slider.setValue (2.0, juce::dontSendNotification);

    // Left between steps and past the range, as a restored state might leave it.
    polyphony.setValue (0.55f);
    attachment.refresh();
    EXPECT_DOUBLE_EQ (slider.getValue(), polyphony.getNormalisableRange().snapToLegalValue (polyphony.convertFrom0to1 (0.55f)));
    EXPECT_DOUBLE_EQ (slider.getValue(), std::round (slider.getValue())) << "snapped to a whole voice count";
    EXPECT_EQ (notified, 0) << "the notification is asynchronous";
    korvane::test::pumpMessagesUntil ([&] { return notified > 0; });
    EXPECT_EQ (notified, 1);

    // 1.5 lies past the top of the normalised 0 to 1 scale, so the slider has to stop at the
    // range's end, 6 voices.
    polyphony.setValue (1.5f);
    attachment.refresh();
    EXPECT_DOUBLE_EQ (slider.getValue(), 6.0) << "clamped to the top of the range";
}

} // namespace
} // namespace tarnex::test
