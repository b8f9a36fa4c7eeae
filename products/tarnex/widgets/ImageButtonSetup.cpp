#include "tarnex/widgets/ImageButtonSetup.h"

namespace Tarnex
{

void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down)
{
    button.setImages (false, true, true,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      normal, 1.0f, juce::Colours::transparentBlack,
                      down, 1.0f, juce::Colours::transparentBlack,
                      0.0f);
}

} // namespace Tarnex
