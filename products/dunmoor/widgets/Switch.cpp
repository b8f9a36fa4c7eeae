/*
 * A type number picks one entry of a fixed table, and that entry sets the strip image, the frame
 * count, the slider's direction and, through the strip's frame size, the size of the component.
 * The parameter attachment links the slider's value to the parameter, and painting draws the strip
 * over the full bounds. If the state lacks the parameter ID, no attachment is made, and the
 * control then takes no MIDI controller either.
 */
#include "dunmoor/widgets/Switch.h"

namespace Dunmoor::Components
{

Switch::TypeInfo Switch::getTypeInfo (int type)
{
    switch (type)
    {
        case twoWay:     return { "Switches/switch-2way.png", 2, false, false };
        case threeWay:   return { "Switches/switch-3way.png", 3, false, false };
        case fourWay:    return { "Switches/switch-4way.png", 4, false, false };
        case vertical:   return { "Switches/switch-vertical.png", 4, true, true };
        case octaveLeds: return { "Misc/led-octave.png", 5, false, false };
        default:         return { "", 0, false, false };
    }
}

Switch::Switch (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type)
    : strip (this, getTypeInfo (type).imageName, getTypeInfo (type).frames, getTypeInfo (type).reversed)
{
    valueTreeState = &state;

    if (auto* parameter = state.getParameter (paramID))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *this, state.undoManager);

    setName (paramID);
    macroMappingEnabled = false;
    setSliderStyle (getTypeInfo (type).isVertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    setSliderSnapsToMousePosition (true);
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
}

Switch::~Switch()
{
    // The attachment is declared before the strip and would outlive it, so it is released first,
    // while the whole slider still exists.
    attachment.reset();
}

void Switch::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getLocalBounds().toFloat());

    if (isLearning())
        drawMidiLearnOverlay (g, getLocalBounds().toFloat(), 0.9f * (float) getHeight());
}

void Switch::setMidiCCManager (korvane::MidiCCManager& manager)
{
    if (attachment != nullptr)
        korvane::gui::Slider::setMidiCCManager (manager);
}

} // namespace Dunmoor::Components
