/*
 * Splits a picture into two halves and shows one per button state. The push button cuts both
 * halves once and leaves the drawing to juce::ImageButton, while the toggle keeps the whole
 * picture and picks a half at each paint.
 */
#include "velotone/editor/ImageButtons.h"

namespace velotone::twoHalves
{
juce::Image left (const juce::Image& picture)
{
    return picture.isValid() ? picture.getClippedImage ({ 0, 0, picture.getWidth() / 2, picture.getHeight() }) : juce::Image();
}

juce::Image right (const juce::Image& picture)
{
    // With an odd width the last column is left out: 41 pixels give two halves of 20.
    const auto half = picture.getWidth() / 2;
    return picture.isValid() ? picture.getClippedImage ({ half, 0, half, picture.getHeight() }) : juce::Image();
}
} // namespace velotone::twoHalves

KVJuce_VLP_ImageButton::KVJuce_VLP_ImageButton (const juce::Image& picture)
    : normalImage (velotone::twoHalves::left (picture)), pressedImage (velotone::twoHalves::right (picture))
{
    const juce::Colour noOverlay = juce::Colours::transparentBlack;
    // The normal half also serves for mouse-over. An alpha threshold of 0 lets transparent pixels
    // take clicks too.
    setImages (true, true, true,
               normalImage, 1.0f, noOverlay,
               normalImage, 1.0f, noOverlay,
               pressedImage, 1.0f, noOverlay,
               0.0f);
}

KVJuce_VLP_ImageToggleButton::KVJuce_VLP_ImageToggleButton (juce::Image picture) : buttonImage (std::move (picture))
{
}

void KVJuce_VLP_ImageToggleButton::paint (juce::Graphics& g)
{
    if (! buttonImage.isValid())
        return;

    const auto half = buttonImage.getWidth() / 2;
    const auto sourceX = getToggleState() ? half : 0;
    g.drawImage (buttonImage, 0, 0, getWidth(), getHeight(), sourceX, 0, half, buttonImage.getHeight());
}
