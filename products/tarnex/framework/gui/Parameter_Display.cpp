/*
 * Holds the two labels and passes parameter changes on to the derived display's handleAsyncUpdate.
 * A change is stored in atomics first, then shown at once on the message thread or posted to it
 * from elsewhere, so a burst from another thread may show only its last value.
 */
#include "tarnex/framework/gui/Parameter_Display.h"

#include "gui/shared/TypedNumber.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

Parameter_Display::ParamValueLabel::ParamValueLabel()
{
    setVisible (false);
    setJustificationType (juce::Justification::centredRight);
    setEditable (true, false, false);
}

Parameter_Display::Parameter_Display (juce::AudioProcessorValueTreeState* parameterState) : state (parameterState)
{
    font = getLookAndFeel().getLabelFont (nameLabel);
    nameLabel.setEditable (false, false, false);
    addAndMakeVisible (nameLabel);
    addChildComponent (valueLabel);
}

Parameter_Display::~Parameter_Display()
{
    // No posted update or timer tick may reach a display that is being torn down.
    cancelPendingUpdate();
    stopTimer();
}

void Parameter_Display::setMainText (const juce::String& text)
{
    // Changes reported while the labels are being rewritten are dropped. The earlier flag is put
    // back afterwards, so a caller that was already busy stays busy.
    const auto wasBusy = busy.exchange (true);
    mainText = text;
    nameLabel.setText (text, juce::dontSendNotification);
    valueLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setVisible (false);
    busy.store (wasBusy);
}

void Parameter_Display::clearText()
{
    nameLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setText ({}, juce::dontSendNotification);
}

void Parameter_Display::parameterChanged (const juce::String& parameterID, float value)
{
    if (busy.load())
        return;

    currentParameter.store (state != nullptr ? state->getParameter (parameterID) : nullptr);
    newValue.store ((double) value);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Drops an update posted earlier, which would otherwise run a second time for the same
        // stored value.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void Parameter_Display::resized()
{
    const auto w = getWidth(), h = getHeight();
    // A width of 200 gives the name 140 pixels and the value the remaining 60.
    const auto nameWidth = juce::jmin (w, (int) (w * 0.7));
    nameLabel.setBounds (0, 0, nameWidth, h);
    valueLabel.setBounds (nameWidth, 0, w - nameWidth, h);

    for (auto* label : { &nameLabel, static_cast<juce::Label*> (&valueLabel) })
        label->setFont (font.withHeight ((float) h * 0.5f));
}

void Parameter_Display::applyTypedValue()
{
    auto* parameter = currentParameter.load();

    if (parameter == nullptr)
        return;

    if (! applyTypedNumber (*parameter, valueLabel.getText()))
        handleAsyncUpdate();
}

} // namespace tarnex_forms
} // namespace korvane::gui
