#pragma once

#include "tarnex/panels/Tarnex_GUI_Base.h"
#include "tarnex/panels/XModSelection.h"

namespace Tarnex
{

/** The base of the panels whose controls are cross-modulation destinations: dragging a
    control shows its cross-modulation, and it glows while modulated. A panel binds a control
    without these through Tarnex_GUI_Base's operations explicitly. */
class Tarnex_Panel_With_Modded_Params : public Tarnex_GUI_Base
{
public:
    Tarnex_Panel_With_Modded_Params (juce::AudioProcessorValueTreeState& state, juce::Component& layoutReference,
                                     XModSelection& xmodPanel);

    void initialiseFilmstrip (KV_ModdedKnobWrapper& knob, const juce::String& parameterId, bool showValueTooltip) override;
    void initialiseSlider (KV_ModdedComponentWrapper& fader, const juce::String& parameterId, bool showValueTooltip) override;

private:
    void linkToXMod (KV_ModdedSliderWrapper& wrapper);

    XModSelection& xmodPanel;
};

} // namespace Tarnex
