/*
 * Binds the LFO's rate fader and its retrigger and sync switches to their parameters. The sync
 * parameter is used twice: its switch sets it, and the rate fader receives it together with a
 * table of beat rates.
 */
#include "tarnex/panels/voice/Tarnex_SampleHold_LFO_Panel.h"

#include "tarnex/panels/FaderCap.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex
{
namespace ID = ParameterIDs;

Tarnex_SampleHold_LFO_Panel::Tarnex_SampleHold_LFO_Panel (juce::AudioProcessorValueTreeState& parameterState,
                                                          juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod), rate (loadFaderCap ("pink"))
{
    initialiseSlider (rate, ID::LFOFreq, true);
    rate.slider->setIsTimebaseSlider (true, BeatTables::sampleHoldRates, state.getParameter (ID::LFOSync));

    initialiseImageSwitch (retrigger, ID::LFORetrigger, true);

    // getLookAndFeel also returns one inherited from a parent, so this tests what the switch would
    // draw with, not what was set on it.
    if (&retrigger.imageSwitch.getLookAndFeel() != &retriggerLookAndFeel)
        retrigger.imageSwitch.setLookAndFeel (&retriggerLookAndFeel);

    initialiseSyncSwitch (sync, ID::LFOSync);
}

Tarnex_SampleHold_LFO_Panel::~Tarnex_SampleHold_LFO_Panel()
{
    // Has to happen while the fader and switches still exist, so before the base destructor.
    releaseStyledComponents();
}

void Tarnex_SampleHold_LFO_Panel::resized()
{
    rate.slider->setBounds (getFaderBounds (995, 758));
    retrigger.imageSwitch.setBounds (getImageSwitchBounds (955, 565));
    sync.imageSwitch.setBounds (getImageSwitchBounds (1035, 565));
}

} // namespace Tarnex
