/*
 * Binds a two-button slider to a parameter and paints its buttons from image strips. The component
 * owns the look-and-feel and installs it in its constructor; JUCE then calls drawButtonBackground
 * for each button, and the button's text decides which strip is drawn.
 */
#include "dunmoor/widgets/IncDecButtons.h"

namespace Dunmoor::LookAndFeel
{

IncDecButtons::IncDecButtons (const juce::String& decrementImage, const juce::String& incrementImage)
    : decrementStrip (decrementImage, 2), incrementStrip (incrementImage, 2)
{
}

void IncDecButtons::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool isButtonDown)
{
    auto draw = [&] (Components::FilmStrip& strip, int x)
    {
        strip.setValue (isButtonDown ? 1.0f : 0.0f);
        strip.drawFrame (g, juce::Rectangle<int> (x, 0, strip.getFrameWidth(), strip.getFrameHeight()).toFloat());
    };

    if (button.getButtonText() == "-")
        draw (decrementStrip, 0);
    else if (button.getButtonText() == "+")
        draw (incrementStrip, incrementOffset / 2);
}

} // namespace Dunmoor::LookAndFeel

namespace Dunmoor::Components
{

IncDecButtons::IncDecButtons (const juce::String& paramID, juce::AudioProcessorValueTreeState& state)
    : lookAndFeel (decrementImage, incrementImage)
{
    // Puts the increment image 34 / 2 = 17 pixels into its button.
    lookAndFeel.incrementOffset = 34;
    setLookAndFeel (&lookAndFeel);
    setSliderStyle (juce::Slider::IncDecButtons);
    setIncDecButtonsMode (juce::Slider::incDecButtonsNotDraggable);
    setSize (width, height);
    valueTreeState = &state;

    // An unknown ID leaves the slider without an attachment: it is still drawn but drives no
    // parameter.
    if (auto* parameter = state.getParameter (paramID))
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, *this, state.undoManager);

    setName (paramID);
    macroMappingEnabled = false;
}

IncDecButtons::~IncDecButtons()
{
    attachment.reset();
    // The look-and-feel is a member and is destroyed before the base class, which must not point
    // to it by then.
    setLookAndFeel (nullptr);
}

} // namespace Dunmoor::Components
