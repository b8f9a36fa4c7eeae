#pragma once

#include "tarnex/panels/displays/Tarnex_ScrollableDisplay.h"
#include "tarnex/panels/effects/Tarnex_Effect_Panel_Base.h"

namespace Tarnex
{

/** The delay: left and right time (stepping through the delay sync values while "DelaySync"
    is on), feedback, amount, sync, ping-pong crossover and the time link, which while
    "DelayTimeSync" is on makes either time knob turn both times. Message thread. */
class Tarnex_Delay_Amp_Panel final : public Tarnex_Panel_With_Modded_Params, public Tarnex_Effect_Panel_Base
{
public:
    /** The rocker look of the crossover and link switches: lit is the lower half of the icon. */
    struct IconSwitchLookAndFeel : Tarnex_RockerSwitchLookAndFeel
    {
        explicit IconSwitchLookAndFeel (const char* iconEntry);
        void loadImages() override;
        const char* const iconEntry;
    };

    struct DelayCrossoverButtonLookAndFeel final : IconSwitchLookAndFeel { DelayCrossoverButtonLookAndFeel(); };
    struct DelayTimeLinkButtonLookAndFeel final : IconSwitchLookAndFeel { DelayTimeLinkButtonLookAndFeel(); };

    Tarnex_Delay_Amp_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree processorData,
                            juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarnex_Delay_Amp_Panel() override;

    void resized() override;

    bool isTimeLinkOn() const noexcept { return linkRightToLeft->enabled; }

    DelayCrossoverButtonLookAndFeel crossoverLookAndFeel;
    DelayTimeLinkButtonLookAndFeel linkLookAndFeel;
    KV_ModdedKnobWrapper timeL, timeR, feedback, amount;
    KV_ImageSwitchWrapper syncSwitch, crossoverSwitch, linkSwitch;

private:
    // The time link: the left time drives the right knob, the right time the left knob.
    std::unique_ptr<korvane::gui::SliderAttachment> linkLeftToRight, linkRightToLeft;
    korvane::AsyncAudioParameterListener timeLinkListener;
};

/** The reverb: pre-delay, size, decay, damping, mix, and the preset selector, which writes
    "ReverbPreset" of "processor_data" as an undo step of its own. Message thread. */
class Tarnex_Reverb_Panel final : public Tarnex_Panel_With_Modded_Params, public Tarnex_Effect_Panel_Base
{
public:
    static constexpr const char* presetProperty = "ReverbPreset";

    Tarnex_Reverb_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree processorData,
                         juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarnex_Reverb_Panel() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    KV_ModdedKnobWrapper preDelay, size, decay, damping, mix;
    Tarnex_NonScrollableDisplay presetSelector;
};

/** The distortion: gain (0.2 at the middle of its travel) and tone. Message thread. */
class Tarnex_Distortion_Panel final : public Tarnex_Panel_With_Modded_Params, public Tarnex_Effect_Panel_Base
{
public:
    Tarnex_Distortion_Panel (juce::AudioProcessorValueTreeState& state, juce::ValueTree processorData,
                             juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarnex_Distortion_Panel() override;

    void resized() override;

    KV_ModdedKnobWrapper gain, tone;
};

} // namespace Tarnex
