/*
 * Runs the base class's binding first and linkToXMod second, because linkToXMod builds the IDs of
 * the modulation depths from the slider name that binding sets.
 */
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"

namespace Tarnex
{

Tarnex_Panel_With_Modded_Params::Tarnex_Panel_With_Modded_Params (juce::AudioProcessorValueTreeState& parameterState,
                                                                  juce::Component& reference, XModSelection& xmod)
    : Tarnex_GUI_Base (parameterState, reference), xmodPanel (xmod)
{
}

void Tarnex_Panel_With_Modded_Params::linkToXMod (KV_ModdedSliderWrapper& wrapper)
{
    // The lambda holds the wrapper by reference and reads parameterId when a drag starts, not now,
    // so a later change of the ID is picked up. It takes the slider's single onDragStart slot,
    // replacing a callback set earlier.
    wrapper.slider->onDragStart = [this, &wrapper] { xmodPanel.setSelectedParameter (wrapper.parameterId); };
    wrapper.setXModParamListeners (state);
}

void Tarnex_Panel_With_Modded_Params::initialiseFilmstrip (KV_ModdedKnobWrapper& knob, const juce::String& parameterId,
                                                           bool showValueTooltip)
{
    Tarnex_GUI_Base::initialiseFilmstrip (knob, parameterId, showValueTooltip);
    linkToXMod (knob);
}

void Tarnex_Panel_With_Modded_Params::initialiseSlider (KV_ModdedComponentWrapper& fader, const juce::String& parameterId,
                                                        bool showValueTooltip)
{
    Tarnex_GUI_Base::initialiseSlider (fader, parameterId, showValueTooltip);
    linkToXMod (fader);
}

} // namespace Tarnex
