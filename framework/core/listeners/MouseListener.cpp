/*
 * Forwards JUCE mouse events to assignable handlers. Each override passes its arguments through
 * one shared helper, which drops the event when the matching handler is empty. Registration with
 * the component is left to the owner, while the destructor undoes it.
 */
#include "core/listeners/MouseListener.h"

namespace korvane
{

namespace
{
// The check matters because calling an empty std::function throws. Here f refers to the member
// itself, not to a copy, so a handler must not reassign its own slot while it runs.
template <typename Function, typename... Args>
void callIfSet (const Function& f, const Args&... args)
{
    if (f)
        f (args...);
}
} // namespace

MouseListener::~MouseListener()
{
    if (component != nullptr)
        component->removeMouseListener (this);
}

void MouseListener::mouseMove (const juce::MouseEvent& e)        { callIfSet (onMouseMove, e); }
void MouseListener::mouseEnter (const juce::MouseEvent& e)       { callIfSet (onMouseEnter, e); }
void MouseListener::mouseExit (const juce::MouseEvent& e)        { callIfSet (onMouseExit, e); }
void MouseListener::mouseDown (const juce::MouseEvent& e)        { callIfSet (onMouseDown, e); }
void MouseListener::mouseDrag (const juce::MouseEvent& e)        { callIfSet (onMouseDrag, e); }
void MouseListener::mouseUp (const juce::MouseEvent& e)          { callIfSet (onMouseUp, e); }
void MouseListener::mouseDoubleClick (const juce::MouseEvent& e) { callIfSet (onMouseDoubleClick, e); }

void MouseListener::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callIfSet (onMouseWheelMove, e, wheel);
}

void MouseListener::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    callIfSet (onMouseMagnify, e, scaleFactor);
}

} // namespace korvane
