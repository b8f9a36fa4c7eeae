/*
 * Builds the editor's voice sections, one panel each, out of widgets bound to parameters by ID. A
 * constructor creates the widgets and adds them as children; resized() then looks up each one's
 * design point in the main layout table by component name, so a control has to be in both lists
 * and in that table. Two panels also react at run time: the LFO panel polls the synthesiser on a
 * timer to move its lamp, and the filter panel changes its controls when the slope parameter
 * changes.
 */
#include "dunmoor/editor/panels/VoicePanels.h"

#include "dunmoor/editor/panels/Placement.h"
#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Panels
{
namespace
{
    constexpr const char* twoWay = "Switches/switch-2way.png";
    constexpr int blue = Components::Slider::blueKnob, white = Components::Slider::whiteKnob;

    // Beats per LFO cycle while "LfoSync" is on.
    const std::vector<float> lfoSyncSteps { 0.03125f, 0.0625f, 0.125f, 0.25f, 1.0f / 3.0f, 0.5f, 0.75f, 1.0f, 1.5f,
                                            2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 12.0f, 16.0f };
} // namespace

//==============================================================================
LfoPanel::LfoPanel (State& state, Dunmoor::Synthesiser& synth, Layout::Rect designBounds)
    : SectionPanel ("LfoPanel", designBounds),
      synthesiser (synth),
      speed ("LfoSpeed", state, blue),
      delay ("LfoDelay", state, blue),
      shape ("LfoShapes", state, 4, Components::SegmentDisplay::halves),
      sync ("LfoSync", state, twoWay),
      retrigger ("LfoRetrig", state, twoWay)
{
    // The lamp is built from an image alone and has no parameter ID, so it is named here;
    // placeOnMain() finds its design point by this name.
    lamp.setName ("LfoLamp");
    // The lamp only displays, so neither it nor its children take clicks; they go to whatever lies
    // beneath.
    lamp.setInterceptsMouseClicks (false, false);
    addAllVisible (*this, { &lamp, &speed, &delay, &shape, &sync, &retrigger });
    // The knob needs the sync parameter along with the steps, because the steps count only while
    // that switch is on.
    speed.setIsTimebaseSlider (true, lfoSyncSteps, state.getParameter ("LfoSync"));
    // At 16 ms the lamp is updated about 62 times a second.
    startTimer (lampIntervalMs);
}

LfoPanel::~LfoPanel()
{
    // The timer base is destroyed after the members, so the updates are ended here while the lamp
    // still exists.
    stopTimer();
}

void LfoPanel::timerCallback()
{
    // The voice is asked for anew on every tick, since another may have started meanwhile. With
    // none to follow, the lamp keeps its last position.
    auto* voice = synthesiser.getLastAllocatedVoice();

    if (voice == nullptr)
        return;

    const auto level = voice->getVoice().getLFOStage().getDisplayValue();
    // Maps the LFO's -1..1 to the lamp's 0..1: -0.5 gives 0.25, 0 gives 0.5, and a level of 1.2
    // would give 1.1 and is held at 1.
    const auto position = juce::jlimit (0.0f, 1.0f, (level + 1.0f) * 0.5f);

    // A level that has not moved, as on a held step of the LFO, costs no repaint.
    if (! juce::approximatelyEqual (position, lamp.getValue()))
    {
        lamp.setValue (position);
        lamp.repaint();
    }
}

void LfoPanel::resized()
{
    placeOnMain ({ &lamp, &speed, &delay, &shape, &sync, &retrigger });
}

//==============================================================================
Osc1Panel::Osc1Panel (State& state, Layout::Rect designBounds)
    : SectionPanel ("Osc1Panel", designBounds),
      mix ("OscsMixerLevel", state, blue),
      waveform ("Osc1Waveform", state, Components::Switch::threeWay),
      subLevel ("SubLevel", state, blue),
      subOctave ("SubOct", state, twoWay),
      subWaveform ("SubWaveform", state, Components::Switch::threeWay)
{
    addAllVisible (*this, { &mix, &waveform, &subLevel, &subOctave, &subWaveform });
}

void Osc1Panel::resized()
{
    // A control added to this panel belongs in this list as well as the constructor's; left out
    // here, it would stay at the panel's top-left corner.
    placeOnMain ({ &mix, &waveform, &subLevel, &subOctave, &subWaveform });
}

//==============================================================================
Osc2Panel::Osc2Panel (State& state, Layout::Rect designBounds)
    : SectionPanel ("Osc2Panel", designBounds),
      detune ("Osc2Detune", state, blue),
      semitone ("Osc2Semitone", state, blue),
      sync ("Osc2Sync", state, twoWay),
      range ("Osc2Range", state, Components::Switch::fourWay),
      waveform ("Osc2Waveform", state, Components::Switch::threeWay)
{
    addAllVisible (*this, { &detune, &semitone, &sync, &range, &waveform });
    // Only the semitone knob is switched to stepped movement; detune keeps the slider's own
    // setting.
    semitone.stepped = true;
    semitone.steppedByDefault = true;
}

void Osc2Panel::resized()
{
    placeOnMain ({ &detune, &semitone, &sync, &range, &waveform });
}

//==============================================================================
OscModPanel::OscModPanel (State& state, Layout::Rect designBounds)
    : SectionPanel ("OscModPanel", designBounds),
      osc1Env ("Osc1ModEnv", state, blue),
      osc1Lfo ("Osc1ModLfo", state, blue),
      osc1Pw ("Osc1ModPwAmount", state, blue),
      osc1PwSource ("Osc1ModPwSource", state, Components::Switch::vertical),
      osc2Env ("Osc2ModEnv", state, blue),
      osc2Lfo ("Osc2ModLfo", state, blue),
      osc2Pw ("Osc2ModPwAmount", state, blue),
      osc2PwSource ("Osc2ModPwSource", state, Components::Switch::vertical)
{
    addAllVisible (*this, { &osc1Env, &osc1Lfo, &osc1Pw, &osc1PwSource, &osc2Env, &osc2Lfo, &osc2Pw, &osc2PwSource });
}

void OscModPanel::resized()
{
    // Oscillator 1's four controls come first, then the same four for oscillator 2, in the order
    // the constructor adds them.
    placeOnMain ({ &osc1Env, &osc1Lfo, &osc1Pw, &osc1PwSource, &osc2Env, &osc2Lfo, &osc2Pw, &osc2PwSource });
}

//==============================================================================
FilterPanel::FilterPanel (State& state, Layout::Rect designBounds)
    : SectionPanel ("FilterPanel", designBounds),
      slope ("FilterSlope", state, twoWay),
      frequency ("FilterFrequency", state, blue),
      resonance ("FilterResonance", state, blue),
      envelope ("FilterEnv", state, blue),
      lfo ("FilterLfo", state, blue),
      tracking ("FilterKeyboardTracking", state, blue)
{
    overlay.setImage (Dunmoor::loadImage ("Backgrounds/background-filter.png"), juce::RectanglePlacement::centred);
    // The picture covers the whole panel, so it must not take the mouse.
    overlay.setInterceptsMouseClicks (false, false);
    // The overlay is added first and so lies beneath the knobs; added later, it would be drawn
    // over them.
    addAllVisible (*this, { &overlay, &slope, &frequency, &resonance, &envelope, &lfo, &tracking });

    // Without the parameter nothing is attached, and the overlay and tracking knob stay visible as
    // added. The callback uses this panel's controls; the listener is the last member declared and
    // so is destroyed before them.
    if (auto* parameter = state.getParameter ("FilterSlope"))
        slopeListener.attachToParameter (parameter, [this] (float v) { showSlope (v); });
}

// Applies a slope value to the controls. At 1 the tracking knob and the overlay appear and the
// envelope knob resets to 0.5; at 0 both are hidden and it resets to 0. The comparisons allow for
// float rounding.
void FilterPanel::showSlope (float value)
{
    const auto steep = juce::approximatelyEqual (value, 1.0f);
    tracking.setVisible (steep);
    overlay.setVisible (steep);
    // The reset value serves a double-click and also a single click with Alt held. Setting it does
    // not move the knob, so the present envelope amount survives a slope change.
    envelope.setDoubleClickReturnValue (true, juce::approximatelyEqual (value, 0.0f) ? 0.0 : 0.5, juce::ModifierKeys::altModifier);
}

void FilterPanel::resized()
{
    // The overlay has no design point of its own: it fills the panel, and its placement flag
    // centres the image within. That is why it is missing from the list below.
    overlay.setBounds (getLocalBounds());
    placeOnMain ({ &slope, &frequency, &resonance, &envelope, &lfo, &tracking });
}

//==============================================================================
EnvPanel::EnvPanel (State& state, Layout::Rect designBounds)
    : SectionPanel ("EnvPanel", designBounds),
      a1 ("Env1Attack", state, blue), d1 ("Env1Decay", state, blue), s1 ("Env1Sustain", state, blue),
      r1 ("Env1Release", state, blue), v1 ("Env1Velocity", state, blue),
      a2 ("Env2Attack", state, blue), d2 ("Env2Decay", state, blue), s2 ("Env2Sustain", state, blue),
      r2 ("Env2Release", state, blue), v2 ("Env2Velocity", state, blue)
{
    addAllVisible (*this, { &a1, &d1, &s1, &r1, &v1, &a2, &d2, &s2, &r2, &v2 });
}

void EnvPanel::resized()
{
    placeOnMain ({ &a1, &d1, &s1, &r1, &v1, &a2, &d2, &s2, &r2, &v2 });
}

//==============================================================================
KeyControlsPanel::KeyControlsPanel (State& state, Layout::Rect designBounds)
    : SectionPanel ("KeyControlsPanel", designBounds),
      voices ("Polyphony", state, 3, Components::SegmentDisplay::halves),
      keyboardMode ("KeyboardMode", state, 2, Components::SegmentDisplay::cornerMenu),
      unison ("UnisonDetune", state, white),
      vintage ("Vintage", state, white),
      porta ("Porta", state, white),
      octave (state),
      pitchWheel ("PitchBendWheel", state, Components::Wheel::pitchBend),
      modWheel ("ControlWheel", state, Components::Wheel::modulation)
{
    // The octave selector is built from the state alone, without an ID, so the name that placement
    // looks up has to come from the widget itself.
    addAllVisible (*this, { &voices, &keyboardMode, &unison, &vintage, &porta, &octave, &pitchWheel, &modWheel });
}

void KeyControlsPanel::resized()
{
    // The selector places its lamp row and buttons at their own design points itself.
    placeOnMain ({ &voices, &keyboardMode, &unison, &vintage, &porta, &octave, &pitchWheel, &modWheel });
}

} // namespace Dunmoor::Panels
