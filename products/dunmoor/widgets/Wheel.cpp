/*
 * Adds a hold flag and a spring-back to the film strip slider. Drag start and stop, mouse release
 * and destruction all go through setHold(), which alone writes the flag.
 */
#include "dunmoor/widgets/Wheel.h"

#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"

namespace Dunmoor::Components
{

Wheel::Wheel (const juce::String& paramID, juce::AudioProcessorValueTreeState& parameterState, int wheelKind)
    : Slider (paramID, parameterState, imageName, frames),
      processor (dynamic_cast<DunmoorAudioProcessor*> (&parameterState.processor)),
      kind (wheelKind)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

Wheel::~Wheel()
{
    setHold (false);
}

void Wheel::setHold (bool held)
{
    // Comparing with holding makes repeated calls harmless: stoppedDragging() and mouseUp() may
    // both release, yet the flag is written once, and a wheel that is not holding never clears it.
    if (kind != pitchBend || processor == nullptr || held == holding)
        return;

    holding = held;
    processor->getSynthesiser().pitchWheelHeld.exchange (held);
}

void Wheel::startedDragging()
{
    setHold (true);
}

void Wheel::stoppedDragging()
{
    setHold (false);
}

void Wheel::mouseUp (const juce::MouseEvent& e)
{
    // The modulation wheel skips this and stays where it was left.
    if (kind == pitchBend)
        setValue (0.0, juce::sendNotificationAsync);

    Slider::mouseUp (e);
    setHold (false); // however the drag ended
}

} // namespace Dunmoor::Components
