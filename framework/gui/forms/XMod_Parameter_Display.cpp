/*
 * Feeds the inherited display from two sources: changes of the listened sub-parameters and presses
 * of sliders. Both hand a parameter and its normalised value to setPending, and handleAsyncUpdate
 * later turns the stored pair into text and starts the timer. When the timer fires, the value
 * disappears and the name stays behind, dimmed.
 */
#include "gui/forms/XMod_Parameter_Display.h"

#include "core/parameters/ModulatorParameters.h"
#include "core/xmod/XModProcessorParameterBase.h"

namespace korvane::gui
{
inline namespace core_forms
{

XMod_Parameter_Display::XMod_Parameter_Display (juce::AudioProcessorValueTreeState& parameterState, XModType xmodType)
    : Parameter_Display (parameterState, nullptr), type (xmodType)
{
    for (auto* parameter : state.processor.getParameters())
        if (auto* destination = dynamic_cast<XModProcessorParameterBase*> (parameter))
            for (const auto& id : type == lfo ? destination->getLfoIds() : destination->getAdsrIds())
                if (state.getParameter (id) != nullptr && ! listenedIds.contains (id))
                {
                    listenedIds.add (id);
                    state.addParameterListener (id, this);
                }
}

XMod_Parameter_Display::~XMod_Parameter_Display()
{
    for (const auto& id : listenedIds)
        state.removeParameterListener (id, this);
}

juce::String XMod_Parameter_Display::getModulatorName (juce::RangedAudioParameter& parameter)
{
    // The sub-parameter's own name ("LFO Amount"): the panel already names the destination.
    if (auto* modulator = dynamic_cast<ModulatorParameterBase*> (&parameter))
        return modulator->parameterName;

    return parameter.getName (50);
}

void XMod_Parameter_Display::parameterChanged (const juce::String& parameterID, float)
{
    // Any thread: two atomic stores and an asynchronous update.
    if (auto* parameter = state.getParameter (parameterID))
        setPending (parameter, parameter->getValue());
}

void XMod_Parameter_Display::sliderPressed (Slider& slider)
{
    // The slider's name must be the parameter's id; any other name finds nothing and the press is
    // ignored. A press shows the value without changing it.
    if (auto* parameter = state.getParameter (slider.getName()))
        setPending (parameter, parameter->getValue());
}

void XMod_Parameter_Display::handleAsyncUpdate()
{
    // Only the latest pair is stored, so of several changes made before this runs, the last is
    // shown.
    auto* parameter = pendingParameter.load();

    if (parameter == nullptr)
        return;

    shownParameter = parameter;
    nameLabel.setText (getModulatorName (*parameter) + ": ", juce::dontSendNotification);
    const auto label = parameter->getLabel();
    // A unit is set off by a space, as in "5 Hz"; without a unit no trailing space is left.
    valueLabel.setText (parameter->getText (pendingValue.load(), 0) + (label.isEmpty() ? juce::String() : " " + label),
                        juce::dontSendNotification);
    valueLabel.setVisible (true);
    setTextHighlighted();
    // Starting again resets the wait, so the display time counts from the latest change.
    startTimer (displayTimeMs);
}

void XMod_Parameter_Display::timerCallback()
{
    // Makes the repeating timer fire once per display. The name is then written again to lose its
    // ": ".
    stopTimer();

    if (shownParameter != nullptr)
        nameLabel.setText (getModulatorName (*shownParameter), juce::dontSendNotification);

    valueLabel.setVisible (false);
    setTextDimmed();
}

void XMod_Parameter_Display::setTextAlpha (juce::uint8 alpha)
{
    // The colour is looked up at each call and only its alpha is replaced: 178 of 255 is about 70
    // % opacity.
    const auto colour = getLookAndFeel().findColour (juce::Label::textColourId).withAlpha (alpha);
    nameLabel.setColour (juce::Label::textColourId, colour);
    valueLabel.setColour (juce::Label::textColourId, colour);
}

void XMod_Parameter_Display::setTextDimmed()      { setTextAlpha (dimmedAlpha); }
void XMod_Parameter_Display::setTextHighlighted() { setTextAlpha (highlightedAlpha); }

} // namespace core_forms
} // namespace korvane::gui
