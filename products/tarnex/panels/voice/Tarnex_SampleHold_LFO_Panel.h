#pragma once

#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"

namespace Tarnex
{

/** The LFO's rate with its sync and retrigger switches. The artwork behind the controls is the
    editor's background. Message thread. */
class Tarnex_SampleHold_LFO_Panel : public Tarnex_Panel_With_Modded_Params
{
public:
    Tarnex_SampleHold_LFO_Panel (juce::AudioProcessorValueTreeState& state, juce::Component& layoutReference,
                                 XModSelection& xmodPanel);
    ~Tarnex_SampleHold_LFO_Panel() override;

    void resized() override;

private:
    KV_ModdedComponentWrapper rate;
    KV_ImageSwitchWrapper retrigger, sync;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_SampleHold_LFO_Panel)
};

} // namespace Tarnex
