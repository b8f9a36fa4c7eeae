/*
 * Both public functions pass through one helper and differ only in the alpha threshold that
 * decides where a click counts.
 */
#include "tarnex/widgets/ImageButtonSetup.h"

namespace Tarnex
{

namespace
{
void setImagesWithThreshold (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, float threshold)
{
    // The three flags keep the button's own size, rescale the picture to it and preserve the
    // proportions; the transparent overlay colours add no tint.
    button.setImages (false, true, true,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      down, 1.0f, juce::Colours::transparentBlack,
                      threshold);
}
} // namespace

void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    setImagesWithThreshold (button, normal, down, 0.0f);
}

void takeClicksOnPictureOnly (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    setImagesWithThreshold (button, normal, down, 0.5f);
}

} // namespace Tarnex
