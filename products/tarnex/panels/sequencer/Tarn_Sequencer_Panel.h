#pragma once

#include "gui/shared/TranslucentOverlay.h"
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/panels/sequencer/RandomiseKeyDisplay.h"
#include "tarnex/panels/sequencer/SequencerDisplays.h"
#include "tarnex/widgets/KVJuce_ImageButton.h"
#include "tarnex/widgets/Switches.h"

#include <array>

namespace Tarnex
{

class TarnexAudioProcessor;
class Tarn_StepStateFifo;

/** The step sequencer's editor: per step a note and a velocity fader with their displays and a
    lamp; length, rate, swing, note order, play mode and sequencer/arpeggiator mode; record; the
    randomise range and key; the edits; the MIDI export drag; and the note, velocity and
    sequencer locks with the overlays that dim what they lock.

    Message thread. The lamps follow the sequence's step-state queue, drained every 10 ms: the
    audio thread only pushes to it, never waits for this panel and allocates nothing for it. */
class Tarn_Sequencer_Panel : public Tarnex_Panel_With_Modded_Params,
                             private juce::Timer,
                             private juce::ValueTree::Listener
{
public:
    static constexpr int numSteps = 16;
    static constexpr int timerPeriodMs = 10;

    /** A button that draws nothing: a click area over the background's labels. */
    struct ClickableArea : juce::TextButton
    {
        void paintButton (juce::Graphics&, bool, bool) override {}
    };

    Tarn_Sequencer_Panel (TarnexAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                          juce::ValueTree& processorData, juce::Component& layoutReference, XModSelection& xmodPanel);
    ~Tarn_Sequencer_Panel() override;

    void resized() override;

    /** The design x of each step's column. */
    static int stepX (int step);

    // What the tests and the gallery look at.
    const juce::Component& getLengthOverlay() const noexcept     { return lengthOverlay; }
    const juce::Component& getSequencerLockOverlay() const noexcept { return sequencerLockOverlay; }
    const juce::Component& getNoteLockOverlay() const noexcept   { return noteLockOverlay; }
    const juce::Component& getVelocityLockOverlay() const noexcept { return velocityLockOverlay; }
    const juce::Component& getArpeggiatorOverlay (int index) const noexcept { return arpeggiatorOverlays[(size_t) index]; }
    bool isStepLit (int step) const noexcept                     { return leds[(size_t) step].isLit(); }

    /** Applies the records the queue holds now; the timer does this every 10 ms. */
    void drainStepStates();

private:
    void timerCallback() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void initialiseStateLocks();
    void lengthChanged (float length);
    void modeChanged (float mode);
    void showView (bool velocityView);
    void showNoteLock (bool locked);
    void showVelocityLock (bool locked);
    void showSequencerLock (bool locked);
    void setUndoably (const juce::Identifier& key, const juce::var& value, juce::ValueTree::Listener* excluded = nullptr);

    /** Dims and blocks what lies below it: its whole bounds, square-cornered. */
    struct Overlay : korvane::gui::TranslucentOverlay
    {
        Overlay() : korvane::gui::TranslucentOverlay (0.4f, 0.0f) {}
    };

    struct StepFader : KV_ModdedComponentWrapper
    {
        StepFader();
    };

    struct StepLed : KVJuce_Tarn_LED
    {
        StepLed();
    };

    Overlay sequencerLockOverlay;
    korvane::AsyncAudioParameterListener lengthListener;
    Overlay lengthOverlay;
    korvane::AsyncAudioParameterListener modeListener;
    std::array<Overlay, 2> arpeggiatorOverlays;
    Overlay noteLockOverlay, velocityLockOverlay;

    juce::ValueTree processorData;
    TarnexAudioProcessor& processor;

    std::array<StepFader, numSteps> noteFaders, velocityFaders;
    std::array<Tarnex_NoteDisplay, numSteps> noteDisplays;
    std::array<Tarnex_VelocityDisplay, numSteps> velocityDisplays;
    std::array<StepLed, numSteps> leds;
    Tarn_StepStateFifo& stepStates;

    Tarn_VerticalSwitch modeSwitch { 3 };
    KV_ModdedKnobWrapper noteOrder;
    KV_ImageSwitchWrapper record;
    Tarnex_NoteDisplay lowerLimit, upperLimit;
    Tarn_RandomiseKeyDisplay randomiseKey;
    KV_ModdedKnobWrapper length, swing, rate, playMode;
    KV_PushButtonWrapper randomise, shiftRight, shiftLeft, reset;
    Tarn_HorizontalSwitch viewSwitch;
    std::array<ClickableArea, 2> viewAreas;
    KV_ImageSwitchWrapper noteLock, velocityLock, sequencerLock;
    KV_PushButtonWrapper midiDrag;
    FXLockSwitchLookAndFeel lockLookAndFeel;

    bool notesLocked = false, velocitiesLocked = false, sequencerLocked = false, velocityView = false;
    bool playModeDragging = false;
    int lastLength = numSteps;

    JUCE_DECLARE_NON_COPYABLE (Tarn_Sequencer_Panel)
};

} // namespace Tarnex
