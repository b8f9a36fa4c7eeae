#pragma once

#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/widgets/Switches.h"

namespace Tarnex
{

/** The source mixer, the filter, the amplifier and the envelope with its repeat switch. The
    artwork behind the controls is the editor's background. Message thread. */
class Tarnex_Mixer_Filter_Panel : public Tarnex_Panel_With_Modded_Params
{
public:
    /** An attack-release envelope's faders: times skewed so that 0.365 sits mid-travel. */
    struct AR
    {
        AR();
        virtual ~AR() = default;

        /** Gives the time faders their skew; call once they are bound. */
        virtual void applySkew();

        KV_ModdedComponentWrapper attack, release;
        float skewMidpoint = 0.365f;

        JUCE_DECLARE_NON_COPYABLE (AR)
    };

    /** Adds decay (a time fader) and sustain (a gain fader). */
    struct ADSR : AR
    {
        ADSR();
        void applySkew() override;

        KV_ModdedComponentWrapper decay, sustain;
    };

    Tarnex_Mixer_Filter_Panel (juce::AudioProcessorValueTreeState& state, juce::Component& layoutReference,
                               XModSelection& xmodPanel);
    ~Tarnex_Mixer_Filter_Panel() override;

    void resized() override;

private:
    KV_ModdedComponentWrapper noise, saw, pulse, subOscillator, cutoff, resonance, modDepth, lfoDepth, envelopeDepth,
        filterVelocity, gain, ampModulation, ampVelocity;
    ADSR envelope;
    Tarn_VerticalSwitch repeatSwitch { 3 };

    JUCE_DECLARE_NON_COPYABLE (Tarnex_Mixer_Filter_Panel)
};

} // namespace Tarnex
