#pragma once

#include "gui/family/CoreForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace core_forms
{

/** The handle a macro is dragged by onto the controls it should move. A press shows the
    macro's rings ("coronasAreVisible" = index); a drag starts dragging `description` ("macro1"
    ...) in the nearest enclosing drag-and-drop container, once. Message thread. */
class MacroDraggable : public juce::Component
{
public:
    MacroDraggable (const juce::String& description, int index, juce::ValueTree* perInstanceSettings, juce::Colour colour);

    juce::String description;
    int index;
    juce::ValueTree* perInstanceSettings;
    juce::Colour colour;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override  { repaint(); }
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroDraggable)
};

} // namespace core_forms
} // namespace korvane::gui
