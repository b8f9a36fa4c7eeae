/*
 * Two text displays for the modulation panels: one shows the name of the parameter left pending
 * for it, the other dims its texts when its timer fires. Both scale their fonts with their height.
 */
#include "dunmoor/editor/panels/XmodDisplays.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace Dunmoor::Components
{

void ParameterDisplay::handleAsyncUpdate()
{
    // Loaded once, so that the null check and the use below see the same pointer even if another
    // is set meanwhile.
    auto* parameter = pendingParameter.load();

    if (parameter == nullptr)
        return;

    shownParameter = parameter;
    nameLabel.setText (parameter->getName (50), juce::dontSendNotification);
    if (nameLabel.getJustificationType() != juce::Justification::centred)
        nameLabel.setJustificationType (juce::Justification::centred);
    startTimer (displayTimeMs);
}

void ParameterDisplay::resized()
{
    nameLabel.setBounds (getLocalBounds());
    if (nameLabel.getJustificationType() != juce::Justification::centred)
        nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (korvane::gui::GlobalLookAndFeel::getTextFont ((float) getHeight() * 0.7f));
}

void XmodParameterDisplay::timerCallback()
{
    // The timer repeats by nature; stopping it makes the dimming happen once per start.
    setTextDimmed();
    stopTimer();
}

void XmodParameterDisplay::resized()
{
    const auto font = korvane::gui::GlobalLookAndFeel::getTextFont ((float) getHeight() * 0.64f);
    // The width is held at 0 or more, as a display narrower than 4 would give a negative one.
    nameLabel.setBounds (4, 0, juce::jmax (getWidth() - 4, 0), getHeight());
    // The value takes the rightmost 120 pixels, over the end of the name's area: at a width of 324
    // it starts at 204.
    valueLabel.setBounds (getWidth() - 120, 0, 120, getHeight());
    nameLabel.setFont (font);
    valueLabel.setFont (font);
}

} // namespace Dunmoor::Components
