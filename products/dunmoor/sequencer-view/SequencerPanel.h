#pragma once

#include "dunmoor/widgets/LockOverlay.h"
#include "dunmoor/widgets/ToggleButton.h"

#include "core/listeners/ValueTreeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Dunmoor
{
class Parameters;
namespace Stages { class SequencerStage; }
}

namespace Dunmoor::Components
{

/** The sequencer and arpeggiator section of the editor: the mode buttons, the controls strip,
    the step editor and the padlock ("seqLock") with its cover. Every value lives in the
    host parameters, the per-instance settings or the stage's "SEQUENCER_STATE" tree, so a
    new panel shows what the last one left. Message thread. */
class Sequencer : public juce::Component
{
public:
    class Controls;
    class Editor;
    class StepColumn;
    class Note;

    Sequencer (Parameters& parameters, juce::ValueTree& perInstanceSettings, Stages::SequencerStage* stage);
    ~Sequencer() override;

    void resized() override;

    Controls& getControls() noexcept { return *controls; }
    Editor& getEditor() noexcept { return *editor; }

    /** The reset button's work: every step to its defaults, the columns' octaves and
        remembered gate lengths too. */
    void resetPattern();

private:
    Stages::SequencerStage* stage;
    juce::ImageComponent modeBackground;
    std::unique_ptr<Controls> controls;
    std::unique_ptr<Editor> editor;
    ToggleButton arpeggiatorButton, offButton, sequencerButton;
    juce::ImageComponent screenGlass;
    ToggleButton padlock;
    LockOverlay lockOverlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sequencer)
};

/** A translucent cover that blocks the controls under it while shown (the sequencer's mode
    covers). */
class ModeCover : public juce::Component
{
public:
    explicit ModeCover (float cornerSize);
    void paint (juce::Graphics&) override;

private:
    float cornerSize;
};

} // namespace Dunmoor::Components
