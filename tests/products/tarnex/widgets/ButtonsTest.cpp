/*
 * Draws buttons and a pitch control into images and identifies the picture shown by its tag and
 * frame number, then drives them with made-up mouse events. State changes are checked through the
 * picture, the value or the listener calls that follow. Action messages, async updates and window
 * repaints arrive through the message loop, so those checks pump messages first.
 */
#include "WidgetTestArt.h"

#include "framework/gui/DesktopSupport.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "tarnex/widgets/ImageButton.h"
#include "tarnex/widgets/KVJuce_ImageButton.h"
#include "tarnex/widgets/Tarnex_PPC_Slider.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnex::test;
using korvane::test::makeMouseEvent;

TEST (ImageButtonTest, ShowsTheTopHalfNormallyAndTheBottomHalfWhilePressed)
{
    const auto strip = makeStrip (ledTag, 2, 10, 10);
    Tarnex::KVJuce_ImageButton fromStrip (strip);
    // The pair constructor takes the pressed picture first and the normal one second, so the lower
    // half of the strip is passed before the upper half.
    Tarnex::KVJuce_ImageButton fromPair (makeStrip (ledTag, 2, 10, 10).getClippedImage ({ 0, 10, 10, 10 }),
                                         makeStrip (ledTag, 2, 10, 10).getClippedImage ({ 0, 0, 10, 10 }));
    korvane::gui::ImageButton framework (strip);

    // All three must behave alike, whether built from one strip, from two pictures or from the
    // framework's own class.
    for (auto* button : std::initializer_list<juce::ImageButton*> { &fromStrip, &fromPair, &framework })
    {
        button->setSize (30, 30);
        EXPECT_EQ (shownAt (render (*button), 15, 15), (Shown { ledTag, 0 }));
        // Setting the state directly gives the hover and pressed looks without a mouse or a
        // window.
        button->setState (juce::Button::buttonOver);
        EXPECT_EQ (shownAt (render (*button), 15, 15), (Shown { ledTag, 0 })) << "hovering looks as normal";
        button->setState (juce::Button::buttonDown);
        EXPECT_EQ (shownAt (render (*button), 15, 15), (Shown { ledTag, 1 }));
        // The call goes through Component, where hitTest is public, and still reaches the button's
        // override.
        EXPECT_TRUE (static_cast<juce::Component&> (*button).hitTest (0, 0)) << "the whole button is hit, transparent pixels too";
    }

    EXPECT_FALSE (framework.getMouseClickGrabsKeyboardFocus());
}

struct MessageCounter : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// Both buttons get the same gestures, so the only difference that can explain the messages is
// setDragEnabled.
TEST (ImageButtonTest, ADragEnabledButtonSendsMidiDragOncePerGesture)
{
    Tarnex::KVJuce_ImageButton plain (makeStrip (ledTag, 2, 10, 10)), exporter (makeStrip (ledTag, 2, 10, 10));
    exporter.setDragEnabled();
    MessageCounter plainMessages, exporterMessages;
    plain.addActionListener (&plainMessages);
    exporter.addActionListener (&exporterMessages);

    for (juce::Component* button : { &plain, &exporter })
    {
        button->setSize (30, 30);

        for (int gesture = 0; gesture < 2; ++gesture)
        {
            const auto press = juce::Point<float> (5.0f, 5.0f);
            button->mouseDown (makeMouseEvent (*button, press, {}, press));

            // One gesture makes nine drag calls, at x = 6, 12 and so on up to 54. Two gestures
            // must still give two messages, not eighteen.
            for (float x = 6.0f; x < 60.0f; x += 6.0f)
                button->mouseDrag (makeMouseEvent (*button, { x, 5.0f }, {}, press));

            button->mouseUp (makeMouseEvent (*button, { 60.0f, 5.0f }, {}, press));
        }
    }

    // An action broadcaster posts its messages, so nothing has arrived until the loop runs.
    korvane::test::pumpMessagesFor (50);
    EXPECT_EQ (exporterMessages.messages, juce::StringArray ({ "midi drag", "midi drag" }));
    EXPECT_TRUE (plainMessages.messages.isEmpty());
    // The counters are declared after the buttons and die before them, so they have to be taken
    // off the listener lists here.
    plain.removeActionListener (&plainMessages);
    exporter.removeActionListener (&exporterMessages);
}

TEST (LedTest, ShowsItsStateAndRepaintsOnlyWhenTheStateChanges)
{
    // Counts paint calls and passes each one on, so the picture checks still see the real drawing.
    struct CountingLed : Tarnex::KVJuce_Tarn_LED
    {
        using KVJuce_Tarn_LED::KVJuce_Tarn_LED;
        void paintButton (juce::Graphics& g, bool over, bool down) override
        {
            ++paints;
            KVJuce_Tarn_LED::paintButton (g, over, down);
        }
        int paints = 0;
    };

    CountingLed led (makeStrip (ledTag, 2, 10, 10));
    led.setSize (30, 30);
    EXPECT_EQ (shownAt (render (led), 15, 15), (Shown { ledTag, 0 }));
    led.setLit (true);
    EXPECT_EQ (shownAt (render (led), 15, 15), (Shown { ledTag, 1 }));

    // The picture checks above need no window and have already run. Only the repaint counts below
    // depend on a display.
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "no display to count repaints on";

    // The off-screen renders above were counted too, so the count restarts before the window
    // opens.
    led.paints = 0;
    led.setLit (false);
    {
        korvane::test::ScopedDesktopComponent window (led);
        ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return led.paints > 0; }));
        korvane::test::pumpMessagesFor (300);
        // A new window may paint more than once. The count is taken after it has had time to calm
        // down and is the base for the checks that follow.
        const auto settled = led.paints;
        korvane::test::pumpMessagesFor (300);
        EXPECT_EQ (led.paints, settled) << "painting must not ask for the next paint";

        led.setLit (false);
        korvane::test::pumpMessagesFor (100);
        EXPECT_EQ (led.paints, settled) << "the same state again repaints nothing";

        led.setLit (true);
        EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return led.paints > settled; }));
    }
}

struct ValueLog : Tarnex::KV_CustomComponent::Listener
{
    void valueChanged (Tarnex::KV_CustomComponent& c) override { values.push_back (c.getValue()); }
    std::vector<float> values;
};

TEST (PitchControlTest, DragsUpFromItsValueAndSpringsBackOnRelease)
{
    Tarnex::Tarnex_PPC_Slider pitch;
    pitch.setNormalisableRange ({ -1.0f, 1.0f });
    pitch.setSize (40, 80);
    ValueLog log;
    pitch.addListener (&log);
    // The press lies below the 80 pixel high control. Values follow the distance from the press,
    // so the spot itself does not matter.
    const auto press = juce::Point<float> (20.0f, 200.0f);

    pitch.mouseDown (makeMouseEvent (pitch, press, {}, press));
    EXPECT_TRUE (pitch.isPressed());
    EXPECT_EQ (shownAt (render (pitch), 20, 40), (Shown { ppcTag, 1 }));

    // 125 pixels make one unit, so 62.5 pixels upward give 0.5 from a start of 0.
    pitch.mouseDrag (makeMouseEvent (pitch, { 20.0f, 200.0f - 62.5f }, {}, press));
    EXPECT_FLOAT_EQ (pitch.getValue(), 0.5f);
    pitch.mouseDrag (makeMouseEvent (pitch, { 20.0f, 200.0f - 125.0f }, {}, press));
    EXPECT_FLOAT_EQ (pitch.getValue(), 1.0f) << "clamped to the range";
    pitch.mouseDrag (makeMouseEvent (pitch, { 20.0f, 200.0f + 62.5f }, {}, press));
    EXPECT_FLOAT_EQ (pitch.getValue(), -0.5f) << "downward lowers it";

    pitch.mouseUp (makeMouseEvent (pitch, { 20.0f, 262.5f }, {}, press));
    EXPECT_FLOAT_EQ (pitch.getValue(), 0.0f);
    EXPECT_FALSE (pitch.isPressed());
    EXPECT_EQ (shownAt (render (pitch), 20, 40), (Shown { ppcTag, 0 }));

    // The leading 0 comes from the press, which reports the value before any movement, and the
    // last 0 from the spring back.
    EXPECT_EQ (log.values, (std::vector<float> { 0.0f, 0.5f, 1.0f, -0.5f, 0.0f })) << "every step is told at once";
    pitch.removeListener (&log);
}

TEST (PitchControlTest, ListenersAreToldLastAddedFirstAndMayLeaveDuringTheCall)
{
    Tarnex::KV_CustomComponent component;
    std::vector<int> order;

    // Removes itself from the list while that list is being walked. Walking from the last added to
    // the first keeps the remaining listener in reach.
    struct Leaving : Tarnex::KV_CustomComponent::Listener
    {
        Leaving (std::vector<int>& o, int i) : order (o), id (i) {}
        void valueChanged (Tarnex::KV_CustomComponent& c) override
        {
            order.push_back (id);
            c.removeListener (this);
        }
        std::vector<int>& order;
        int id;
    } first (order, 1), second (order, 2);

    component.addListener (&first);
    component.addListener (&second);
    component.triggerAsyncUpdate();
    korvane::test::pumpMessagesFor (20);
    // Each id appears once: the removal of the second listener neither skipped the first nor
    // called it twice.
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
}

} // namespace
