#pragma once

#include "dunmoor/sequencer-view/SequencerPanel.h"
#include "dunmoor/sequencer-view/SequencerWidgets.h"

namespace Dunmoor::SequencerComponents
{

/** A note cell's gate-length bar on "GateLength_" + step. A short click on it removes the
    step's note and remembers the length, to give it back when the step gets a note again. */
class LengthSlider : public Components::Slider
{
public:
    LengthSlider (int step, juce::ValueTree& tree);

    double rememberedLength = 100.0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;

private:
    juce::ValueTree& stepTree;
    juce::Identifier noteKey;
};

} // namespace Dunmoor::SequencerComponents

namespace Dunmoor::Components
{

/** One semitone of one step: selected while it is the step's note, when it shows the step's
    gate length as a bar. */
class Sequencer::Note : public juce::Component
{
public:
    Note (Parameters& parameters, juce::ValueTree& state, int semitone, int step);

    /** Makes this cell's pitch the step's note (and gives an empty step its remembered length). */
    void select();

    const int semitone;
    int octave = 4;
    bool isSelected() const noexcept { return selected; }
    void setCurrentStep (bool isCurrent);
    bool isCurrentStep() const noexcept { return currentStep; }

    SequencerComponents::LengthSlider& getLengthSlider() noexcept { return lengthSlider; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void noteChanged (const juce::var& value);

    juce::ValueTree& state;
    const juce::Identifier noteKey;
    bool selected = false;
    bool currentStep = false;
    korvane::ValueTreeListener stateListener;
    SequencerComponents::LengthSlider lengthSlider;
};

/** One step of the pattern: accent, slide, probability, octave, twelve note cells, velocity
    and the two macro bars, each bound to the step's key in the state tree. */
class Sequencer::StepColumn : public juce::Component
{
public:
    static constexpr int numNotes = 12;

    StepColumn (Parameters& parameters, juce::ValueTree& perInstanceSettings, juce::ValueTree& state, int step);
    ~StepColumn() override;

    const int step;
    int getSemitone() const noexcept { return semitone; }

    SequencerComponents::GroupSlider& getOctaveSlider() noexcept { return octave; }
    SequencerComponents::GroupSlider& getVelocitySlider() noexcept { return velocity; }
    SequencerComponents::MacroSlider& getMacroSlider (int index) noexcept { return index == 0 ? macro1 : macro2; }
    SequencerComponents::StepNumber& getStepNumber() noexcept { return stepNumber; }
    /** Semitone 11 (B) first, down to 0 (C). */
    juce::OwnedArray<Note>& getNotes() noexcept { return notes; }

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

private:
    void octaveChanged();
    void noteChanged (const juce::var& value);
    void viewChanged (int view);

    juce::ValueTree& state;
    juce::ValueTree& instanceSettings;
    int semitone = -1;
    SequencerComponents::GroupButton accent;
    SequencerComponents::StepNumber stepNumber;
    SequencerComponents::GroupButton slide;
    SequencerComponents::GroupSlider probability;
    SequencerComponents::GroupSlider octave;
    juce::OwnedArray<Note> notes;
    SequencerComponents::GroupSlider velocity;
    SequencerComponents::MacroSlider macro1;
    SequencerComponents::MacroSlider macro2;
    korvane::ValueTreeListener stateListener;
    korvane::ValueTreeListener instanceListener;
};

} // namespace Dunmoor::Components
