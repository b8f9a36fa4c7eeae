/*
 * Draws a button from a two-frame strip that reads the button's own state, which is why
 * paintButton() ignores its hover and down flags.
 */
#include "dunmoor/widgets/Button.h"

namespace Dunmoor::Components
{

juce::String Button::getImageName (int type)
{
    switch (type)
    {
        case square:   return "Buttons/button-square.png";
        case scopeMod: return "Buttons/button-scope-mod.png";
        default:       return {};
    }
}

Button::Button (const juce::String& name, const juce::String& imageName)
    : juce::Button (name), strip (this, imageName, 2, false)
{
    // The button starts at the size of one frame; resizing it later stretches the drawn frame.
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
}

Button::Button (const juce::String& name, int type) : Button (name, getImageName (type)) {}

void Button::paintButton (juce::Graphics& g, bool, bool)
{
    strip.drawFrame (g, getLocalBounds().toFloat());
}

void Button::resized()
{
    strip.setBounds (getLocalBounds());
}

} // namespace Dunmoor::Components
