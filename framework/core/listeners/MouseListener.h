#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane
{

/** A mouse listener whose handlers are assignable functions.

    The owner sets `component`, adds this listener to it and assigns the handlers it needs;
    unset handlers ignore their events. The destructor removes the listener from `component`,
    which must therefore outlive this object or be cleared first.
*/
class MouseListener : public juce::MouseListener
{
public:
    using Handler = std::function<void (const juce::MouseEvent&)>;

    MouseListener() = default;
    ~MouseListener() override;

    Handler onMouseMove;
    Handler onMouseEnter;
    Handler onMouseExit;
    Handler onMouseDown;
    Handler onMouseDrag;
    Handler onMouseUp;
    Handler onMouseDoubleClick;
    std::function<void (const juce::MouseEvent&, const juce::MouseWheelDetails&)> onMouseWheelMove;
    std::function<void (const juce::MouseEvent&, float)> onMouseMagnify;

    /** The component this listener was added to; not owned. */
    juce::Component* component = nullptr;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;

private:
    JUCE_DECLARE_NON_COPYABLE (MouseListener)
};

} // namespace korvane
