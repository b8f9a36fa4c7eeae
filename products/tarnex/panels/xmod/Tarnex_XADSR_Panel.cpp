/*
 * Shows the cross-modulation envelope of whichever destination is selected. Each control is
 * registered with a parameter suffix rather than a full id, and refresh, run once here and again
 * by the owning panel on a new selection, ties the controls to the current destination. The
 * selected id is read through a pointer, so the string it points to must outlive this panel.
 */
#include "tarnex/panels/xmod/Tarnex_XADSR_Panel.h"

#include "tarnex/panels/xmod/XModImages.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex
{
namespace ID = ParameterIDs;

Tarnex_XADSR_Panel::Tarnex_XADSR_Panel (juce::AudioProcessorValueTreeState& parameterState, const juce::String* selected,
                                        juce::Component& reference)
    : Tarnex_XMod_Panel_Base (parameterState, selected, reference),
      amount (KV_XModComponentWrapper::Knob::kind, XModImages::smallKnob()),
      velocity (KV_XModComponentWrapper::Knob::kind, XModImages::smallKnob()),
      attack (XModImages::whiteFaderCap()),
      decay (XModImages::whiteFaderCap()),
      sustainLevel (XModImages::whiteFaderCap()),
      sustainTime (XModImages::whiteFaderCap()),
      release (XModImages::whiteFaderCap())
{
    createParameterDisplay (Tarnex_XMod_Parameter_Display::envelope);

    addKnob (amount, ID::EnvAmp);
    addKnob (velocity, ID::EnvVelo);

    addXModControl (attack, ID::EnvAttack);
    addXModControl (decay, ID::EnvDecay);
    addXModControl (sustainLevel, ID::EnvSusLvl);
    addXModControl (sustainTime, ID::EnvSusTime);
    addXModControl (release, ID::EnvRelease);

    // Sustain level is left out because it is an amount, not a time.
    for (auto* timed : { &attack, &decay, &sustainTime, &release })
        makeTimebase (*timed, BeatTables::envelopeTimesFromZero);

    // Comes after all controls are registered, so that the first refresh covers every one of them.
    refresh();
    // The false argument raises the display without taking the keyboard focus.
    parameterDisplay->toFront (false);
}

Tarnex_XADSR_Panel::~Tarnex_XADSR_Panel()
{
    // Components must let go of a look-and-feel before it is destroyed.
    for (auto* component : styledComponents)
        component->setLookAndFeel (nullptr);
}

void Tarnex_XADSR_Panel::addKnob (KV_XModComponentWrapper& knob, const juce::String& suffix)
{
    // Registration comes first; the rotary style and filmstrip drawing then go on top of it.
    addXModControl (knob, suffix);
    knob.slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.slider->setLookAndFeel (&filmstripLookAndFeel);
}

void Tarnex_XADSR_Panel::resized()
{
    // Positions are in the coordinates of the layout reference, not of this panel: the owner makes
    // the panel 550 wide, yet x runs up to 1265 here.
    amount.slider->setBounds (getKnobBounds (888, 133));
    velocity.slider->setBounds (getKnobBounds (888, 279));
    attack.slider->setBounds (getXModFaderBounds (980, 215));
    decay.slider->setBounds (getXModFaderBounds (1051, 215));
    sustainLevel.slider->setBounds (getXModFaderBounds (1122, 215));
    sustainTime.slider->setBounds (getXModFaderBounds (1193, 215));
    release.slider->setBounds (getXModFaderBounds (1265, 215));
    parameterDisplay->setBounds (getReferenceArea (951, 68, 338, 44));
}

} // namespace Tarnex
