/*
 * Joins a lamp row and a button pair into one control by giving both the same parameter ID. Their
 * positions come from the panel's design table, made relative to the selector's own corner, and
 * the MIDI learn overlay is drawn once across both.
 */
#include "dunmoor/widgets/OctaveSelector.h"

#include "dunmoor/layout/PanelLayout.h"
#include "dunmoor/parameters/Parameters.h"

#include <string_view>

namespace Dunmoor::Components
{

OctaveSelector::OctaveSelector (Dunmoor::Parameters& parameters) : OctaveSelector (parameters.getValueTreeState()) {}

OctaveSelector::OctaveSelector (juce::AudioProcessorValueTreeState& state)
    : MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      leds (state),
      buttons (paramID, state)
{
    setName (paramID);
    setSize (width, height);

    for (auto* child : { static_cast<juce::Component*> (&leds), static_cast<juce::Component*> (&buttons) })
    {
        // The buttons name themselves after the parameter; clearing the children's names leaves
        // that name to the selector.
        child->setName ({});
        addAndMakeVisible (child);
    }
}

void OctaveSelector::resized()
{
    // The panel places the children at their own design points; the same offsets apply when
    // the selector stands alone.
    constexpr auto origin = []
    {
        // Searched at compile time. Without a matching entry the origin is 0, 0.
        for (const auto& c : Layout::Main::controls)
            if (std::string_view (c.id) == paramID)
                return c.topLeft;

        return Layout::Point { 0, 0 };
    }();

    leds.setTopLeftPosition (Layout::Main::octaveLamps.x - origin.x, Layout::Main::octaveLamps.y - origin.y);
    buttons.setTopLeftPosition (Layout::Main::octaveButtons.x - origin.x, Layout::Main::octaveButtons.y - origin.y);
}

void OctaveSelector::paintOverChildren (juce::Graphics& g)
{
    if (isLearning())
    {
        // At 156 x 80 the area is 146 x 70 and the last overlay argument 56; jmax keeps a very
        // small selector from giving a negative size.
        const juce::Rectangle<float> area (5.0f, 5.0f, (float) juce::jmax (getWidth() - 10, 0), (float) juce::jmax (getHeight() - 10, 0));
        drawMidiLearnOverlay (g, area, 0.8f * area.getHeight());
    }
}

} // namespace Dunmoor::Components
