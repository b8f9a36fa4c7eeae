#pragma once

#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/widgets/Switches.h"

#include <vector>

namespace Tarnex
{

/** The oscillator's panel: its pitch and pulse-width modulation depths, the PPC LFO rate with
    its sync switch, portamento, the octave wheel and the filter modulation source. The
    artwork behind the controls is the editor's background. Message thread. */
class Tarnex_VCO_Panel : public Tarnex_Panel_With_Modded_Params
{
public:
    /** k/12 for k = 0 .. 12: the steps the two LFO-depth faders take while Ctrl is held. */
    static const std::vector<float> twelfths;

    Tarnex_VCO_Panel (juce::AudioProcessorValueTreeState& state, juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarnex_VCO_Panel() override;

    void resized() override;

private:
    Tarn_VerticalSwitch modSourceSwitch { 2 };
    KV_ModdedComponentWrapper ppcRate, portamento, sineLfo, squareLfo, envelopeDepth, sampleHoldDepth, pulseWidth,
        pwmLfoDepth, pwmEnvelopeDepth;
    KV_ImageSwitchWrapper ppcSync;
    KV_ModdedKnobWrapper octaveWheel;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_VCO_Panel)
};

} // namespace Tarnex
