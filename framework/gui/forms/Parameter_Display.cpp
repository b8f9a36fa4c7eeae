/*
 * Shows on two labels either the last reported parameter change or the current patch's name. A
 * change passes from setPending through two atomics to handleAsyncUpdate, which fills the labels
 * and starts the timer; the first tick brings the patch name back. shownParameter says what typed
 * text applies to and is null while the patch name is up.
 */
#include "gui/forms/Parameter_Display.h"

#include "gui/shared/GlobalLookAndFeel.h"
#include "gui/shared/TypedNumber.h"

namespace korvane::gui
{
inline namespace core_forms
{

Parameter_Display::Parameter_Display (juce::AudioProcessorValueTreeState& parameterState, upb::PatchManager* manager)
    : state (parameterState), patchManager (manager)
{
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    valueLabel.setJustificationType (juce::Justification::centredRight);
    valueLabel.setEditable (false, true, false);
    valueLabel.onTextChange = [this]
    {
        if (shownParameter != nullptr)
            applyTypedNumber (*shownParameter, valueLabel.getText());

        // Reads the text back from the parameter, so input that was limited or not accepted does
        // not stay on screen. No notification is sent, or this callback would call itself.
        if (shownParameter != nullptr)
            valueLabel.setText (shownParameter->getCurrentValueAsText(), juce::dontSendNotification);
    };

    for (auto* label : { &nameLabel, &valueLabel })
    {
        label->setInterceptsMouseClicks (label == &valueLabel, false);
        addAndMakeVisible (*label);
    }

    if (patchManager != nullptr)
    {
        patchManager->addListener (this);
        showPatchName();
    }
}

Parameter_Display::~Parameter_Display()
{
    cancelPendingUpdate();
    stopTimer();

    if (patchManager != nullptr)
        patchManager->removeListener (this);
}

void Parameter_Display::setPending (juce::RangedAudioParameter* parameter, float normalisedValue) noexcept
{
    // The value goes in before the pointer and is read after it, so a handler that sees the new
    // parameter never pairs it with an older value.
    pendingValue.store (normalisedValue);
    pendingParameter.store (parameter);
    triggerAsyncUpdate();
}

void Parameter_Display::clearText()
{
    nameLabel.setText ({}, juce::dontSendNotification);
    valueLabel.setText ({}, juce::dontSendNotification);
}

void Parameter_Display::handleAsyncUpdate()
{
    auto* parameter = pendingParameter.load();

    if (parameter == nullptr)
        return;

    shownParameter = parameter;
    nameLabel.setText (parameter->getName (50) + ": ", juce::dontSendNotification);
    valueLabel.setText (parameter->getText (pendingValue.load(), 0) + (parameter->getLabel().isEmpty() ? juce::String() : " " + parameter->getLabel()),
                        juce::dontSendNotification);
    valueLabel.setVisible (true);
    // Starting a running timer restarts its count, so a steady stream of changes keeps the
    // parameter shown.
    startTimer (displayTimeMs);
}

void Parameter_Display::timerCallback()
{
    stopTimer();

    if (patchManager != nullptr)
        showPatchName();
}

void Parameter_Display::patchLoaded()
{
    // A load while a parameter is shown does not cut it short; the tick fetches the new name
    // later.
    if (patchManager != nullptr && ! isTimerRunning())
        showPatchName();
}

void Parameter_Display::showPatchName()
{
    shownParameter = nullptr;
    nameLabel.setText (patchManager->getCurrentPatchName(), juce::dontSendNotification);
    valueLabel.setText ({}, juce::dontSendNotification);
}

void Parameter_Display::resized()
{
    // At width 100 the inset is 5 a side, leaving 90: 36 for the value and 54 for the name.
    auto area = getLocalBounds().reduced (juce::jmin (6, getWidth() / 20), 0);
    const auto font = GlobalLookAndFeel::getTextFont ((float) getHeight() * 0.6f);
    nameLabel.setFont (font);
    valueLabel.setFont (font);
    valueLabel.setBounds (area.removeFromRight (area.getWidth() * 2 / 5));
    nameLabel.setBounds (area);
}

void Parameter_Display::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Palette::well));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), juce::jmin (4.0f, (float) getHeight() * 0.2f));
}

} // namespace core_forms
} // namespace korvane::gui
