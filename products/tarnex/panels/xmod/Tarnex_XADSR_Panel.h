#pragma once

#include "tarnex/panels/xmod/Tarnex_XMod_Panel_Base.h"

namespace Tarnex
{

/** The cross-modulation envelope of the selected destination: amount and velocity knobs,
    attack, decay, sustain level, sustain time and release faders. Message thread. */
class Tarnex_XADSR_Panel final : public Tarnex_XMod_Panel_Base
{
public:
    Tarnex_XADSR_Panel (juce::AudioProcessorValueTreeState& state, const juce::String* selectedParameterId,
                        juce::Component& layoutReference);
    ~Tarnex_XADSR_Panel() override;

    void resized() override;

    KV_XModComponentWrapper amount, velocity;
    KV_XModComponentWrapper attack, decay, sustainLevel, sustainTime, release;

private:
    void addKnob (KV_XModComponentWrapper& knob, const juce::String& suffix);
};

} // namespace Tarnex
