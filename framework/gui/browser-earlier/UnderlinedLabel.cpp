#include "gui/browser-earlier/UnderlinedLabel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

void UnderlinedLabel::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLabel (g, *this);

    // The stroke is centred on the bottom edge, so its lower half falls outside the label.
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (findColour (juce::Label::textColourId));
    g.drawLine (0.0f, h, 0.8f * w, h, 0.2f * h);
}

} // namespace tarnex_forms
} // namespace korvane::gui
