/*
 * Checks that each mouse event sent to the listener ends in the one std::function set for it, with
 * its arguments intact, and that unset handlers are tolerated. Events are passed straight to the
 * listener's virtual methods, so no window or real input is needed.
 */
#include "core/listeners/MouseListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Builds a left-over-free event whose event component and originator are both the given component,
// which the handlers compare by address. The component must outlive the event, which only points
// to it.
juce::MouseEvent makeEvent (juce::Component& component)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position { 3.0f, 4.0f };
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, 1, false);
}

TEST (MouseListenerTest, EachEventReachesOnlyItsOwnHandler)
{
    juce::Component component;
    korvane::MouseListener listener;
    listener.component = &component;
    component.addMouseListener (&listener, false);

    const auto event = makeEvent (component);
    // The two deltas differ in size and sign, so swapped axes would be noticed.
    const juce::MouseWheelDetails wheel { 0.5f, -0.25f, false, false, false };
    std::string last;
    int calls = 0;

    // Makes a handler that notes its own name. The name is captured by value because it is a
    // parameter of the outer lambda and is gone by the time the handler runs; the shared locals
    // are captured by reference.
    const auto record = [&] (const char* name) { return [&, name] (const juce::MouseEvent& e)
    {
        EXPECT_EQ (e.eventComponent, &component);
        last = name;
        ++calls;
    }; };

    listener.onMouseMove = record ("move");
    listener.onMouseEnter = record ("enter");
    listener.onMouseExit = record ("exit");
    listener.onMouseDown = record ("down");
    listener.onMouseDrag = record ("drag");
    listener.onMouseUp = record ("up");
    listener.onMouseDoubleClick = record ("double");
    listener.onMouseWheelMove = [&] (const juce::MouseEvent&, const juce::MouseWheelDetails& w)
    {
        EXPECT_FLOAT_EQ (w.deltaX, 0.5f);
        EXPECT_FLOAT_EQ (w.deltaY, -0.25f);
        last = "wheel";
        ++calls;
    };
    listener.onMouseMagnify = [&] (const juce::MouseEvent&, float scale)
    {
        EXPECT_FLOAT_EQ (scale, 1.5f);
        last = "magnify";
        ++calls;
    };

    // Calls go through the JUCE base type, so they reach the listener by virtual dispatch, as they
    // do when a component delivers them.
    juce::MouseListener& base = listener;
    const struct { const char* name; std::function<void()> send; } cases[] = {
        { "move", [&] { base.mouseMove (event); } },
        { "enter", [&] { base.mouseEnter (event); } },
        { "exit", [&] { base.mouseExit (event); } },
        { "down", [&] { base.mouseDown (event); } },
        { "drag", [&] { base.mouseDrag (event); } },
        { "up", [&] { base.mouseUp (event); } },
        { "double", [&] { base.mouseDoubleClick (event); } },
        { "wheel", [&] { base.mouseWheelMove (event, wheel); } },
        { "magnify", [&] { base.mouseMagnify (event, 1.5f); } },
    };

    for (const auto& c : cases)
    {
        // All handlers share one counter and one name, so after this reset a count of 1 with the
        // right name shows that no other handler ran.
        calls = 0;
        last.clear();
        c.send();
        EXPECT_EQ (calls, 1) << c.name;
        EXPECT_EQ (last, c.name);
    }

    // With every handler unset, the same events are ignored.
    korvane::MouseListener bare;
    juce::MouseListener& bareBase = bare;
    bareBase.mouseMove (event);
    bareBase.mouseEnter (event);
    bareBase.mouseExit (event);
    bareBase.mouseDown (event);
    bareBase.mouseDrag (event);
    bareBase.mouseUp (event);
    bareBase.mouseDoubleClick (event);
    bareBase.mouseWheelMove (event, wheel);
    bareBase.mouseMagnify (event, 1.5f);
}

} // namespace
