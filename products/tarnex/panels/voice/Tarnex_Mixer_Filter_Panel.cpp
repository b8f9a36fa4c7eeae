/*
 * Binds the faders of the source mixer, filter, amplifier and envelope, and the envelope's repeat
 * switch, to their parameters, then lays them out in one row. AR and ADSR only load their caps
 * when built; the panel's constructor binds their faders and then calls applySkew, in that order.
 * After that the bindings carry the values, and resized only places the controls from a table of
 * design coordinates.
 */
#include "tarnex/panels/voice/Tarnex_Mixer_Filter_Panel.h"

#include "tarnex/panels/FaderCap.h"
#include "tarnex/panels/FaderSetups.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;
// One design y shared by every fader here, so the row stays aligned when it is moved.
constexpr int faderRow = 759;
} // namespace

Tarnex_Mixer_Filter_Panel::AR::AR() : attack (loadFaderCap ("red")), release (loadFaderCap ("red")) {}

void Tarnex_Mixer_Filter_Panel::AR::applySkew()
{
    // The midpoint is read from the member at the time of the call, so a changed skewMidpoint
    // takes effect only if it is set before applySkew runs.
    FaderSetups::setSkewFromMidpoint (*attack.slider, skewMidpoint);
    FaderSetups::setSkewFromMidpoint (*release.slider, skewMidpoint);
}

// AR's constructor has already given attack and release their caps, so only the two added faders
// are loaded here.
Tarnex_Mixer_Filter_Panel::ADSR::ADSR() : decay (loadFaderCap ("red")), sustain (loadFaderCap ("red")) {}

void Tarnex_Mixer_Filter_Panel::ADSR::applySkew()
{
    // The qualified call is needed: applySkew is virtual, and an unqualified call would come back
    // to this override without end.
    AR::applySkew();
    FaderSetups::setSkewFromMidpoint (*decay.slider, skewMidpoint);
    // Sustain is a level and not a time, so it gets the decibel setting instead of the time skew.
    sustain.setIsDecibelSlider (true);
}

Tarnex_Mixer_Filter_Panel::Tarnex_Mixer_Filter_Panel (juce::AudioProcessorValueTreeState& parameterState,
                                                      juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      noise (loadFaderCap ("white")),
      saw (loadFaderCap ("green")),
      pulse (loadFaderCap ("blue")),
      subOscillator (loadFaderCap ("orange")),
      cutoff (loadFaderCap ("green-dark")),
      resonance (loadFaderCap ("green-dark")),
      modDepth (loadFaderCap ("yellow")),
      lfoDepth (loadFaderCap ("pink")),
      envelopeDepth (loadFaderCap ("red")),
      filterVelocity (loadFaderCap ("purple")),
      gain (loadFaderCap ("white")),
      ampModulation (loadFaderCap ("red")),
      ampVelocity (loadFaderCap ("purple"))
{
    initialiseSlider (subOscillator, ID::SubOscAmp, true);
    initialiseSlider (noise, ID::NoiseAmp, true);
    initialiseSlider (saw, ID::SawAmp, true);
    initialiseSlider (pulse, ID::PulseAmp, true);
    initialiseSlider (cutoff, ID::VCFFreq, true);
    // Puts 500 at mid-travel, which leaves half of the fader's length for the values below it.
    FaderSetups::setSkewFromMidpoint (*cutoff.slider, 500.0);
    initialiseSlider (resonance, ID::VCFResonance, true);
    initialiseSlider (lfoDepth, ID::VCFLfoModDepth, true);
    initialiseSlider (envelopeDepth, ID::VCFEnvModDepth, true);
    initialiseSlider (modDepth, ID::VCFModDepth, true);
    initialiseSlider (ampModulation, ID::VCAModAmount, true);
    initialiseSlider (gain, ID::VCAGain, true);

    for (auto* fader : { &ampModulation, &saw, &pulse, &subOscillator })
        fader->setIsDecibelSlider (true);

    // Velocity amounts are no cross-modulation destinations.
    Tarnex_GUI_Base::initialiseSlider (ampVelocity, ID::VCAVelocity, true);
    Tarnex_GUI_Base::initialiseSlider (filterVelocity, ID::VCFVelocity, true);

    initialiseSlider (envelope.attack, ID::ADSRAttack, true);
    initialiseSlider (envelope.decay, ID::ADSRDecay, true);
    initialiseSlider (envelope.sustain, ID::ADSRSustain, true);
    initialiseSlider (envelope.release, ID::ADSRRelease, true);
    // Runs only after all four envelope faders are bound, as applySkew requires; the virtual call
    // handles decay and sustain too.
    envelope.applySkew();

    initialiseFilmStripSwitch (repeatSwitch, *this, state, ID::ADSRRepeat);

    if (ccManager != nullptr)
        repeatSwitch.setMidiCCManager (*ccManager);
}

Tarnex_Mixer_Filter_Panel::~Tarnex_Mixer_Filter_Panel()
{
    // Must be called here: this class's members are destroyed before the base destructor runs, so
    // the base could no longer reach the faders there.
    releaseStyledComponents();
}

void Tarnex_Mixer_Filter_Panel::resized()
{
    // Pairs each fader with its design x. Neighbours within a group are 70 to 72 apart and groups
    // 107 to 115 apart: sub oscillator at 1325, then cutoff at 1440. A fader missing from this
    // table would get no bounds.
    const std::pair<KV_ModdedComponentWrapper*, int> faders[] {
        { &noise, 1110 },         { &saw, 1182 },           { &pulse, 1254 },         { &subOscillator, 1325 },
        { &cutoff, 1440 },        { &resonance, 1511 },     { &modDepth, 1618 },      { &lfoDepth, 1689 },
        { &envelopeDepth, 1760 }, { &filterVelocity, 1831 }, { &gain, 1946 },         { &ampModulation, 2017 },
        { &ampVelocity, 2089 },   { &envelope.attack, 2204 }, { &envelope.decay, 2276 }, { &envelope.sustain, 2347 },
        { &envelope.release, 2417 },
    };

    for (const auto& [fader, x] : faders)
        fader->slider->setBounds (getFaderBounds (x, faderRow));

    // Shares the decay fader's column (2275 against 2276) but sits higher, at 474 against the
    // row's 759.
    repeatSwitch.setBounds (getCentredBounds (2275, 474, 29, 64));
}

} // namespace Tarnex
