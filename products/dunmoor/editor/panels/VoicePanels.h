#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/OctaveSelector.h"
#include "dunmoor/widgets/SegmentDisplay.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/Switch.h"
#include "dunmoor/widgets/ToggleButton.h"
#include "dunmoor/widgets/Wheel.h"

#include "core/listeners/AsyncAudioParameterListener.h"

namespace Dunmoor
{
class Synthesiser;
}

namespace Dunmoor::Panels
{
using State = juce::AudioProcessorValueTreeState;

/** The LFO: rate, delay, shape, sync and retrigger, and a lamp that follows the LFO of the
    voice started last. Message thread. */
class LfoPanel : public SectionPanel,
                 private juce::Timer
{
public:
    static constexpr int lampIntervalMs = 16;

    LfoPanel (State& state, Dunmoor::Synthesiser& synthesiser, Layout::Rect designBounds);
    ~LfoPanel() override;

    Components::FilmStrip& getLamp() noexcept { return lamp; }
    Components::Slider& getSpeedKnob() noexcept { return speed; }
    /** One lamp update, as the timer runs it. */
    void timerCallback() override;

    void resized() override;

private:
    Dunmoor::Synthesiser& synthesiser;
    Components::FilmStrip lamp { "Misc/led-lfo.png", 64 };
    Components::Slider speed, delay;
    Components::SegmentDisplay shape;
    Components::ToggleButton sync, retrigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPanel)
};

/** Oscillator 1 and the sub oscillator. Message thread. */
class Osc1Panel : public SectionPanel
{
public:
    Osc1Panel (State& state, Layout::Rect designBounds);
    void resized() override;

private:
    Components::Slider mix;
    Components::Switch waveform;
    Components::Slider subLevel;
    Components::ToggleButton subOctave;
    Components::Switch subWaveform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Osc1Panel)
};

/** Oscillator 2; its semitone knob moves in whole semitones unless the stepped-tuning key is
    held. Message thread. */
class Osc2Panel : public SectionPanel
{
public:
    Osc2Panel (State& state, Layout::Rect designBounds);
    void resized() override;

    Components::Slider& getSemitoneKnob() noexcept { return semitone; }

private:
    Components::Slider detune, semitone;
    Components::ToggleButton sync;
    Components::Switch range, waveform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Osc2Panel)
};

/** The oscillators' envelope, LFO and pulse-width modulation. Message thread. */
class OscModPanel : public SectionPanel
{
public:
    OscModPanel (State& state, Layout::Rect designBounds);
    void resized() override;

private:
    Components::Slider osc1Env, osc1Lfo, osc1Pw;
    Components::Switch osc1PwSource;
    Components::Slider osc2Env, osc2Lfo, osc2Pw;
    Components::Switch osc2PwSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscModPanel)
};

/** The filter; the 24 dB slope shows the keyboard tracking and its own picture, and sets the
    envelope amount's reset value. Message thread. */
class FilterPanel : public SectionPanel
{
public:
    FilterPanel (State& state, Layout::Rect designBounds);
    void resized() override;

    juce::ImageComponent& getOverlay() noexcept { return overlay; }
    Components::Slider& getTrackingKnob() noexcept { return tracking; }
    Components::Slider& getEnvelopeKnob() noexcept { return envelope; }

private:
    void showSlope (float slope);

    juce::ImageComponent overlay { "FilterOverlay" };
    Components::ToggleButton slope;
    Components::Slider frequency, resonance, envelope, lfo, tracking;
    korvane::AsyncAudioParameterListener slopeListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};

/** The two envelopes. Message thread. */
class EnvPanel : public SectionPanel
{
public:
    EnvPanel (State& state, Layout::Rect designBounds);
    void resized() override;

private:
    Components::Slider a1, d1, s1, r1, v1, a2, d2, s2, r2, v2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvPanel)
};

/** Voices, keyboard mode, unison, vintage, glide, octave and the two wheels. Message thread. */
class KeyControlsPanel : public SectionPanel
{
public:
    KeyControlsPanel (State& state, Layout::Rect designBounds);
    void resized() override;

private:
    Components::SegmentDisplay voices, keyboardMode;
    Components::Slider unison, vintage, porta;
    Components::OctaveSelector octave;
    Components::Wheel pitchWheel, modWheel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyControlsPanel)
};

} // namespace Dunmoor::Panels
