/*
 * A press publishes the macro's index in the settings tree, and movement after it hands the
 * description to the enclosing drag container, which runs the drag from there. The settings are a
 * borrowed pointer that may be null; otherwise the tree must outlive the handle.
 */
#include "gui/forms/MacroDraggable.h"

namespace korvane::gui
{
inline namespace core_forms
{

MacroDraggable::MacroDraggable (const juce::String& dragDescription, int macroIndex, juce::ValueTree* settings, juce::Colour handleColour)
    : description (dragDescription), index (macroIndex), perInstanceSettings (settings), colour (handleColour)
{
    // Not the dragging-hand cursor: JUCE decodes that one from a GIF with an out-of-bounds read.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // paint() brightens the colour under the mouse, so hovering has to trigger a repaint.
    setRepaintsOnMouseActivity (true);
}

void MacroDraggable::mouseDown (const juce::MouseEvent&)
{
    // No undo manager is passed, so showing the rings never becomes an undo step.
    if (perInstanceSettings != nullptr)
        perInstanceSettings->setProperty ("coronasAreVisible", index, nullptr);
}

void MacroDraggable::mouseDrag (const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Drag events keep arriving during one gesture; the second test stops them from starting
    // another drag. Outside a container nothing happens.
    if (container != nullptr && ! container->isDragAndDropActive())
        container->startDragging (description, this);
}

void MacroDraggable::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    // The shorter side decides: 42 by 32 leaves 40 by 30, so the radius is 15, and the disc, ring
    // and cap measure 30, 25.5 and 19.5 across.
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto centre = area.getCentre();
    const auto lit = isMouseOverOrDragging() ? colour.brighter (0.25f) : colour;

    // A round grip: a lit ring around a dark cap with four dots, so it reads as something to pick up.
    g.setColour (lit.withAlpha (0.25f));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    g.setColour (lit);
    g.drawEllipse (juce::Rectangle<float> (radius * 1.7f, radius * 1.7f).withCentre (centre), juce::jmax (1.5f, radius * 0.14f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3b3a), centre.x, centre.y - radius,
                                             juce::Colour (0xff161716), centre.x, centre.y + radius, false));
    g.fillEllipse (juce::Rectangle<float> (radius * 1.3f, radius * 1.3f).withCentre (centre));

    g.setColour (lit);
    const auto dot = juce::jmax (1.5f, radius * 0.14f);
    // At radius 15 the dots sit 3.9 from the centre on both axes, well inside the cap.
    const auto spread = radius * 0.26f;

    for (auto offset : { juce::Point<float> (-spread, -spread), { spread, -spread }, { -spread, spread }, { spread, spread } })
        g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (centre + offset));
}

} // namespace core_forms
} // namespace korvane::gui
