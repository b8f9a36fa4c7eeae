/*
 * Keeps a set of faders bound to whichever destination is currently selected, finding each
 * parameter by joining the selected ID and the control's suffix. A derived section makes its
 * display first and adds its controls afterwards, because a control is connected to the display
 * only if one exists at that moment. After a new selection, refresh binds the controls again and
 * hands the section's main value to the display. The selected ID is read through a pointer, so its
 * owner has to change the string before calling refresh.
 */
#include "tarnex/panels/xmod/Tarnex_XMod_Panel_Base.h"

#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

Tarnex_XMod_Panel_Base::Tarnex_XMod_Panel_Base (juce::AudioProcessorValueTreeState& parameterState, const juce::String* selected,
                                                juce::Component& reference)
    : Tarnex_GUI_Base (parameterState, reference), selectedParameterId (selected)
{
    jassert (selectedParameterId != nullptr);
}

Tarnex_XMod_Panel_Base::~Tarnex_XMod_Panel_Base()
{
    // The derived section's controls have gone already; the display leaves nothing behind.
    parameterDisplay.reset();
}

void Tarnex_XMod_Panel_Base::createParameterDisplay (int xmodType)
{
    parameterDisplay = std::make_unique<Tarnex_XMod_Parameter_Display> (&state, xmodType);
    addAndMakeVisible (*parameterDisplay);
}

void Tarnex_XMod_Panel_Base::addXModControl (KV_XModComponentWrapper& control, const juce::String& suffix)
{
    auto& slider = *control.slider;
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::LinearVertical);

    // Stored before bind, which builds the parameter ID from it: "VCFFreq" and "LfoRate" give
    // "VCFFreqLfoRate".
    control.suffix = suffix;
    bind (control);
    slider.setValueTreeState (&state);

    if (ccManager != nullptr)
        slider.setMidiCCManager (*ccManager);

    slider.setLookAndFeel (&sliderLookAndFeel);
    styledComponents.push_back (&slider);

    if (parameterDisplay != nullptr)
    {
        // Removing first keeps a control that is added again from registering the display twice.
        slider.removeListener (static_cast<KVJuce_Slider::Listener*> (parameterDisplay.get()));
        slider.addListener (static_cast<KVJuce_Slider::Listener*> (parameterDisplay.get()));
    }

    controls.push_back (&control);
}

void Tarnex_XMod_Panel_Base::makeTimebase (KV_XModComponentWrapper& control, const std::vector<float>& syncValues)
{
    control.slider->setIsTimebaseSlider (true, syncValues, state.getParameter (ParameterIDs::XModSync));
    control.slider->setScrollWheelEnabled (false);
}

void Tarnex_XMod_Panel_Base::bind (KV_XModComponentWrapper& control)
{
    // Bound with the undo manager on every selection, so each drag is an undo step of its own.
    // The parameter's range replaces the travel: a section re-applies its own skews.
    auto& slider = *control.slider;
    const auto id = selectedId() + control.suffix;
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);

    // The assertion above vanishes in release builds; an unknown ID then leaves the control on its
    // former parameter.
    if (parameter == nullptr)
        return;

    // Reset first, since plain assignment would build the new attachment while the old one was
    // still connected to the slider.
    control.attachment.reset();
    control.attachment = std::make_unique<korvane::gui::SliderAttachment> (*parameter, slider, state.undoManager);
    slider.setName (id);
}

void Tarnex_XMod_Panel_Base::refresh()
{
    for (auto* control : controls)
        bind (*control);

    if (parameterDisplay == nullptr)
        return;

    const auto suffix = parameterDisplay->xmodType == Tarnex_XMod_Parameter_Display::lfo ? ParameterIDs::LfoDepth
                                                                                          : ParameterIDs::EnvAmp;

    if (auto* parameter = state.getParameter (selectedId() + suffix))
    {
        const auto& range = parameter->getNormalisableRange();
        // The display takes a real value, so the normalised one is limited to 0..1, mapped through
        // the range and snapped to its interval.
        const auto value = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
        parameterDisplay->parameterChanged (parameter->getParameterID(), value);
    }

    parameterDisplay->timerCallback();
}

void Tarnex_XMod_Panel_Base::mouseEnter (const juce::MouseEvent&)
{
    if (parameterDisplay == nullptr)
        return;

    parameterDisplay->setTextHighlighted();
    parameterDisplay->startTimer (Tarnex_XMod_Parameter_Display::displayTimeMs);
}

} // namespace Tarnex
