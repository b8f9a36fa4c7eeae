#pragma once

#include "dunmoor/sequencer-view/StepColumn.h"
#include "dunmoor/sequencer/SequencerStage.h"
#include "dunmoor/widgets/LoopIndicators.h"

#include "core/listeners/AsyncAudioParameterListener.h"
#include "core/listeners/Timer.h"

#include <vector>

namespace Dunmoor::Components
{

/** Passes one stroke across the macro area to every macro bar it touches, so a sweep sets
    all of them. Lies on top of the bars; the targets are found once. */
class MultiComponentDragHandler : public juce::Component
{
public:
    void findTargets (juce::Component& root);
    int getNumTargets() const noexcept { return (int) targets.size(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    struct Target
    {
        juce::Component* component;
        bool pressed = false;
    };

    bool contains (const Target& target, const juce::MouseEvent& e) const;

    std::vector<Target> targets;
};

/** The step-editing screen: sixteen step columns, the loop markers, the accent strength, the
    scale and the randomise ranges. Bound to the stage's "SEQUENCER_STATE" tree.

    While it exists the audio thread reports recorded and playing steps through the stage's
    two lock-free queues, which a 16 ms timer drains here; the audio side never waits for it.
    Going, it stops the feed and drops what waits, from the reading side only.
    Message thread. */
class Sequencer::Editor : public juce::Component
{
public:
    Editor (Parameters& parameters, juce::ValueTree& perInstanceSettings, Stages::SequencerStage* stage);
    ~Editor() override;

    /** The 130 keys the sequencer lock covers. */
    static juce::Array<juce::Identifier> getSequencerStateKeys();

    /** The scale selector's menu; value 0 is off, else 1 + root + 12 x scale type. */
    static void buildScaleMenu (juce::PopupMenu& menu, float currentValue);

    /** One tick of the queue timer: everything ready now. */
    void drainQueues();

    juce::OwnedArray<StepColumn>& getColumns() noexcept { return columns; }
    MultiComponentDragHandler& getDragHandler() noexcept { return dragHandler; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;

private:
    struct RandomGroup
    {
        RandomGroup (juce::ValueTree& tree, Stages::SequencerStage::RandomisableLanes lane,
                     const juce::String& buttonName, const juce::String& buttonImage);

        SequencerComponents::NotchedSlider upper;
        SequencerComponents::NotchedSlider lower;
        Button button;
    };

    void initialiseRandomComponent (RandomGroup& group, Stages::SequencerStage::RandomisableLanes lane, int lowerDefault, int upperDefault);
    void initialiseQueues();
    void lockChanged (bool locked);
    void viewChanged (int view);
    void selectNoteAt (const juce::MouseEvent& e);

    Parameters& parameters;
    juce::ValueTree& instanceSettings;
    juce::ValueTree& state;
    Stages::SequencerStage* stage;
    korvane::ValueTreeListener instanceListener;
    korvane::AsyncAudioParameterListener modeListener;
    StepEventQueue* recordedSteps = nullptr;
    StepEventQueue* stepChanges = nullptr;
    korvane::Timer queueTimer;

    juce::ImageComponent notesBackground, macrosBackground;
    LoopIndicators loopMarkers;
    ToggleButton notesViewButton, macrosViewButton;
    Slider accentStrength;
    SequencerComponents::ButtonSlider scale;
    RandomGroup pitch, gate, velocity, macro1, macro2;
    // The pressed-look boxes listen to their targets, so they go first.
    SequencerComponents::BackgroundFilmStrip scaleBackground;
    juce::OwnedArray<StepColumn> columns;
    MultiComponentDragHandler dragHandler;
    ModeCover modeCover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace Dunmoor::Components
