/*
 * Binds the oscillator's modulation, pulse-width, portamento and PPC rate faders, the octave wheel
 * and the modulation source switch to their parameters. The constructor binds each control first
 * and then adds its special behaviour, such as steps, skew or beat rates. resized places
 * everything in design coordinates.
 */
#include "tarnex/panels/voice/Tarnex_VCO_Panel.h"

#include "tarnex/panels/FaderCap.h"
#include "tarnex/panels/FaderSetups.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

// Handed over together with the wheel's picture, so the two have to be changed together.
constexpr int octaveWheelFrames = 127;

std::vector<float> makeTwelfths()
{
    std::vector<float> steps;

    // The bound is inclusive, which gives 13 values with both ends: k = 0 gives 0, k = 3 gives
    // 0.25 and k = 12 gives exactly 1.
    for (int k = 0; k <= 12; ++k)
        steps.push_back ((float) k / 12.0f);

    return steps;
}
} // namespace

// Filled during static initialisation, so static initialisers in other source files must not rely
// on it: the order between files is not fixed.
const std::vector<float> Tarnex_VCO_Panel::twelfths = makeTwelfths();

Tarnex_VCO_Panel::Tarnex_VCO_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::Component& reference,
                                    XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      ppcRate (loadFaderCap ("white")),
      portamento (loadFaderCap ("white")),
      sineLfo (loadFaderCap ("pink")),
      squareLfo (loadFaderCap ("pink")),
      envelopeDepth (loadFaderCap ("red")),
      sampleHoldDepth (loadFaderCap ("yellow")),
      pulseWidth (loadFaderCap ("blue")),
      pwmLfoDepth (loadFaderCap ("red")),
      pwmEnvelopeDepth (loadFaderCap ("red")),
      octaveWheel (loadWidgetImage ("3D/tarnex-transpose-wheel.png"), octaveWheelFrames)
{
    initialiseSlider (sineLfo, ID::SineLfo, true);
    // Both LFO depth faders share this one table, so they step alike.
    sineLfo.slider->setIsSteppedSlider (twelfths);
    initialiseSlider (squareLfo, ID::SquareLfo, true);
    squareLfo.slider->setIsSteppedSlider (twelfths);
    initialiseSlider (pwmLfoDepth, ID::PwmLfoDepth, true);
    initialiseSlider (pwmEnvelopeDepth, ID::PwmEnvDepth, true);

    initialiseSlider (ppcRate, ID::PPCLfoRate, true);
    // Puts 2.0 at mid-travel. This follows the binding, as do the other skews in these panels.
    FaderSetups::setSkewFromMidpoint (*ppcRate.slider, 2.0);
    // The fader gets the same PPCSync parameter that the ppcSync switch below sets, which links
    // the two without a callback in this class.
    ppcRate.slider->setIsTimebaseSlider (true, BeatTables::lfoRates, state.getParameter (ID::PPCSync));
    initialiseSyncSwitch (ppcSync, ID::PPCSync);

    initialiseSlider (envelopeDepth, ID::VCOEnvDepth, true);
    initialiseSlider (sampleHoldDepth, ID::VCO1FmShDepth, true);
    initialiseSlider (pulseWidth, ID::VCO1PulseWidth, true);
    initialiseSlider (portamento, ID::Portamento, true);
    // Puts 0.4 at mid-travel, which gives short glides more of the fader.
    FaderSetups::setSkewFromMidpoint (*portamento.slider, 0.4);

    Tarnex_GUI_Base::initialiseFilmstrip (octaveWheel, ID::OctaveShift, true);
    // The wheel uses a knob wrapper but is moved in a straight line, up and down; the style is set
    // after the filmstrip setup so that it is the one that stays.
    octaveWheel.slider->setSliderStyle (juce::Slider::LinearVertical);

    initialiseFilmStripSwitch (modSourceSwitch, *this, state, ID::VCFModSrc);

    if (ccManager != nullptr)
        modSourceSwitch.setMidiCCManager (*ccManager);
}

Tarnex_VCO_Panel::~Tarnex_VCO_Panel()
{
    // Called from this destructor because the controls are members of this class and are gone by
    // the time the base destructor runs.
    releaseStyledComponents();
}

void Tarnex_VCO_Panel::resized()
{
    // Controls that share a column share an x: this switch and the octave wheel at 320, the sync
    // switch and the PPC rate fader at 159. Move them as pairs.
    modSourceSwitch.setBounds (getVerticalSwitchBounds (320, 472));
    ppcRate.slider->setBounds (getFaderBounds (159, 758));
    ppcSync.imageSwitch.setBounds (getImageSwitchBounds (159, 565));
    portamento.slider->setBounds (getFaderBounds (231, 758));
    sineLfo.slider->setBounds (getFaderBounds (409, 758));
    squareLfo.slider->setBounds (getFaderBounds (480, 758));
    envelopeDepth.slider->setBounds (getFaderBounds (551, 758));
    sampleHoldDepth.slider->setBounds (getFaderBounds (622, 758));
    pulseWidth.slider->setBounds (getFaderBounds (737, 758));
    pwmLfoDepth.slider->setBounds (getFaderBounds (808, 758));
    pwmEnvelopeDepth.slider->setBounds (getFaderBounds (879, 758));
    octaveWheel.slider->setBounds (getCentredBounds (320, 769, 80, 250));
}

} // namespace Tarnex
