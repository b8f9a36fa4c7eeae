/*
 * Shows the cross-modulation LFO of the selected destination. The faders are registered by suffix
 * with the base class, while the waveform and retrigger switches are driven by two parameter
 * listeners owned here. A click writes to the parameter through its listener, and the listener's
 * callback sets the lights, so host changes and clicks end in the same drawing code. refresh moves
 * all of this to a new destination and must run after each change of selection.
 */
#include "tarnex/panels/xmod/Tarnex_XLFO_Panel.h"

#include "tarnex/panels/FaderSetups.h"
#include "tarnex/panels/xmod/XModImages.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace ID = ParameterIDs;

Tarnex_XLFO_Panel::Tarnex_XLFO_Panel (juce::AudioProcessorValueTreeState& parameterState, const juce::String* selected,
                                      juce::Component& reference)
    : Tarnex_XMod_Panel_Base (parameterState, selected, reference),
      depth (XModImages::whiteFaderCap()),
      rate (XModImages::whiteFaderCap()),
      fadeIn (XModImages::whiteFaderCap()),
      sampleAndHold (XModImages::whiteFaderCap()),
      // The waveform pictures in the order of the switches: images 1 to 6.
      waveLookAndFeels { WaveformToggleButtonLookAndFeel (0), WaveformToggleButtonLookAndFeel (1), WaveformToggleButtonLookAndFeel (3),
                         WaveformToggleButtonLookAndFeel (5), WaveformToggleButtonLookAndFeel (2), WaveformToggleButtonLookAndFeel (7) }
{
    createParameterDisplay (Tarnex_XMod_Parameter_Display::lfo);

    // Each fader is registered before makeTimebase is applied to it; depth and sample-and-hold get
    // no beat table.
    addXModControl (depth, ID::LfoDepth);
    addXModControl (rate, ID::LfoRate);
    makeTimebase (rate, BeatTables::lfoRates);
    addXModControl (fadeIn, ID::LfoFadeIn);
    makeTimebase (fadeIn, BeatTables::lfoTimesFromZero);
    addXModControl (sampleAndHold, ID::LfoSnH);

    initialiseResyncSwitch();
    initialiseLfoWaveSwitches();

    // The virtual call is resolved to this class's own refresh, which also attaches the two switch
    // listeners for the first time.
    refresh();
    parameterDisplay->toFront (false);
}

Tarnex_XLFO_Panel::~Tarnex_XLFO_Panel()
{
    for (auto* component : styledComponents)
        component->setLookAndFeel (nullptr);

    // These switches were given their look-and-feels by hand in the initialise methods, so they
    // are cleared by hand as well.
    resyncSwitch.imageSwitch.setLookAndFeel (nullptr);

    for (auto& waveSwitch : waveSwitches)
        waveSwitch.imageSwitch.setLookAndFeel (nullptr);
}

void Tarnex_XLFO_Panel::initialiseResyncSwitch()
{
    auto& button = resyncSwitch.imageSwitch;
    addAndMakeVisible (button);
    // Lit while the LFO runs free: the retrigger pictures the other way round.
    retriggerLookAndFeel.inverted = true;
    // One picture holds both states as two frames, 0 and 1, which are cut out here.
    const auto strip = loadWidgetImage (ImageNames::retriggerIcon);
    retriggerLookAndFeel.setImages (stripFrame (strip, 0, 2), stripFrame (strip, 1, 2));
    button.setLookAndFeel (&retriggerLookAndFeel);
    button.setTooltip ("XLFO Retrigger");
    button.setClickingTogglesState (true);
    // JUCE flips the toggle state before it calls onClick, so the state read here is already the
    // new one: a click on an unlit switch sends 1.
    button.onClick = [this] { resyncListener.setParameterValue (resyncSwitch.imageSwitch.getToggleState() ? 1.0f : 0.0f); };
}

void Tarnex_XLFO_Panel::initialiseLfoWaveSwitches()
{
    for (int k = 0; k < numWaveforms; ++k)
    {
        auto& wrapper = waveSwitches[(size_t) k];
        auto& button = wrapper.imageSwitch;
        addAndMakeVisible (button);
        // The button keeps only a pointer, so the look-and-feel lives in a member array with one
        // entry per switch.
        button.setLookAndFeel (&waveLookAndFeels[(size_t) k]);
        wrapper.index = k;
        // The shape listener lights the chosen switch; a click on the lit one keeps it lit.
        button.setClickingTogglesState (false);
        button.onClick = [this, k] { shapeListener.setParameterValue ((float) k); };
    }
}

void Tarnex_XLFO_Panel::showShape (float shape)
{
    // The parameter's value is the switch index itself, as sent by the click handler: 3 lights the
    // switch with index 3 and puts out the other five. A value of 6 or more would light none.
    const auto lit = (int) shape;

    // dontSendNotification keeps this from firing onClick, which would write the value back to the
    // parameter.
    for (auto& wrapper : waveSwitches)
        wrapper.imageSwitch.setToggleState (wrapper.index == lit, juce::dontSendNotification);
}

void Tarnex_XLFO_Panel::refresh()
{
    Tarnex_XMod_Panel_Base::refresh();

    // The switches are named after the parameter they set, as every bound control is, so MIDI
    // learn and the tips reach that parameter and not the destination itself.
    resyncSwitch.imageSwitch.setName (selectedId() + ID::LfoResync);

    for (auto& wrapper : waveSwitches)
        wrapper.imageSwitch.setName (selectedId() + ID::LfoShape);

    // The callbacks look the switches up through this panel, so they stay the same for every
    // destination; only the parameter they are attached to changes.
    shapeListener.attachToParameter (state.getParameter (selectedId() + ID::LfoShape), [this] (float v) { showShape (v); });
    resyncListener.attachToParameter (state.getParameter (selectedId() + ID::LfoResync), [this] (float v)
    {
        resyncSwitch.imageSwitch.setToggleState (juce::roundToInt (v) != 0, juce::dontSendNotification);
    });

    // Done on each refresh and not once in the constructor, so that 1.0 sits mid-travel for every
    // destination selected later.
    FaderSetups::setSkewFromMidpoint (*rate.slider, 1.0);
}

void Tarnex_XLFO_Panel::resized()
{
    depth.slider->setBounds (getXModFaderBounds (322, 215));
    rate.slider->setBounds (getXModFaderBounds (394, 215));
    fadeIn.slider->setBounds (getXModFaderBounds (465, 215));
    sampleAndHold.slider->setBounds (getXModFaderBounds (535, 215));

    // Fills two columns row by row, even indices left and odd ones right: i = 1 puts switches 2
    // and 3 at y 230. Rows are 50 apart but boxes are 70 high, so neighbours overlap by 20. Three
    // rows of two must match numWaveforms.
    for (int i = 0; i < 3; ++i)
    {
        waveSwitches[(size_t) (2 * i)].imageSwitch.setBounds (getCentredBounds (128, 180 + 50 * i, 70, 70));
        waveSwitches[(size_t) (2 * i + 1)].imageSwitch.setBounds (getCentredBounds (208, 180 + 50 * i, 70, 70));
    }

    resyncSwitch.imageSwitch.setBounds (getImageSwitchBounds (205, 89));
    parameterDisplay->setBounds (getReferenceArea (294, 68, 267, 44));
}

} // namespace Tarnex
