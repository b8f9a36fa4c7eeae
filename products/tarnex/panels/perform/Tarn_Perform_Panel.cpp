/*
 * Builds the performance controls, ties them to their parameters and places them from fixed layout
 * coordinates. The keyboard mode switches work as one selector over a single parameter: a click
 * only writes that switch's index, and the parameter's listener then calls back to light the
 * matching switch. A mode chosen elsewhere takes the same way back, so the lit switch follows the
 * parameter and not the mouse.
 */
#include "tarnex/panels/perform/Tarn_Perform_Panel.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

constexpr int polyphonyFrames = 6;
} // namespace

Tarn_Perform_Panel::Tarn_Perform_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree&,
                                        juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      unison (loadWidgetImage ("3D/tarnex-orange-switch.png")),
      panMode (loadWidgetImage ("3D/tarnex-orange-switch.png")),
      polyphony (loadWidgetImage ("3D/tarnex-displays/polyphony.png"), polyphonyFrames),
      output (loadWidgetImage ("3D/tarnex-big-knob.png"), loadWidgetImage ("3D/tarnex-bigknob-glow-dark.png"))
{
    Tarnex_GUI_Base::initialiseFilmstrip (panSpread, ID::PanSpread, true);
    initialiseRockerSwitch (panMode, ID::PanMode);
    initialiseRockerSwitch (unison, ID::Unison);
    initialiseFilmstrip (detune, ID::DetuneAmount, true);
    initialiseKeyboardModeSwitches();
    Tarnex_GUI_Base::initialiseFilmstrip (polyphony, ID::Polyphony, false);
    initialiseFilmstrip (output, ID::OutputAmp, true);
}

Tarn_Perform_Panel::~Tarn_Perform_Panel()
{
    // The destructor body runs before the members are destroyed, so the controls still exist while
    // their styling is released.
    releaseStyledComponents();
}

void Tarn_Perform_Panel::initialiseKeyboardModeSwitches()
{
    for (int i = 0; i < numKeyboardModes; ++i)
    {
        auto& wrapper = modeSwitches[(size_t) i];
        auto& modeSwitch = wrapper.imageSwitch;
        addAndMakeVisible (modeSwitch);
        // Learning any of the four maps the controller to the one parameter.
        modeSwitch.setName (ID::KeyboardMode);

        // The manager is optional; without one the switches still work by mouse.
        if (ccManager != nullptr)
            modeSwitch.setMidiCCManager (*ccManager);

        if (&modeSwitch.getLookAndFeel() != &onOffRockerLookAndFeel)
            modeSwitch.setLookAndFeel (&onOffRockerLookAndFeel);

        wrapper.index = i;
        // A click sets the mode; the lit switch comes from the parameter alone.
        modeSwitch.setClickingTogglesState (false);
        // The index is captured by value, so each switch keeps its own: the poly switch writes 3.
        modeSwitch.onClick = [this, i] { keyboardModeListener.setParameterValue ((float) i); };
    }

    keyboardModeListener.attachToParameter (state.getParameter (ID::KeyboardMode), [this] (float mode) { showKeyboardMode (mode); });
}

// Clears all the switches first and then lights at most one, so two modes can't show together. A
// mode of 1.0 lights the legato switch. No notifications are sent, so lighting a switch doesn't
// count as a choice.
void Tarn_Perform_Panel::showKeyboardMode (float mode)
{
    for (auto& wrapper : modeSwitches)
        wrapper.imageSwitch.setToggleState (false, juce::dontSendNotification);

    const auto lit = (int) mode;

    // A mode outside 0 to 3 would index past the array; it leaves all the switches dark instead.
    if (lit >= 0 && lit < numKeyboardModes)
        modeSwitches[(size_t) lit].imageSwitch.setToggleState (true, juce::dontSendNotification);
}

// The duo switch gets no bounds here, so it keeps its empty size and can't be seen or clicked,
// even when its mode is set.
void Tarn_Perform_Panel::resized()
{
    modeSwitches[mono].imageSwitch.setBounds (getButtonBounds (2263, 1119));
    modeSwitches[legato].imageSwitch.setBounds (getButtonBounds (2371, 1119));
    modeSwitches[poly].imageSwitch.setBounds (getButtonBounds (2478, 1119));
    unison.imageSwitch.setBounds (getButtonBounds (2246, 1232));
    detune.slider->setBounds (getKnobBounds (2321, 1234));
    panSpread.slider->setBounds (getKnobBounds (2424, 1234));
    panMode.imageSwitch.setBounds (getButtonBounds (2496, 1232));
    polyphony.slider->setBounds (getSelectorBounds (2282, 1360));
    output.slider->setBounds (getKnobBounds (2459, 1360));
}

} // namespace Tarnex
