#pragma once

#include "dunmoor/sequencer-view/SequencerPanel.h"
#include "dunmoor/sequencer-view/SequencerWidgets.h"

#include "core/listeners/AsyncAudioParameterListener.h"

namespace Dunmoor::Components
{

/** The strip left of the step editor: rate, swing, octave range, play mode, key state,
    probability, record, reset and the MIDI drag-out. The arpeggiator and the sequencer show
    different rows; with the sequencer off the strip is covered. Bound to host parameters. */
class Sequencer::Controls : public juce::Component
{
public:
    Controls (Parameters& parameters, Stages::SequencerStage* stage);
    ~Controls() override;

    Button& getResetButton() noexcept { return reset; }
    SequencerComponents::DraggableButton& getMidiDragButton() noexcept { return midiDrag; }

    void resized() override;

private:
    void modeChanged (int mode);

    korvane::AsyncAudioParameterListener modeListener;
    Stages::SequencerStage* stage;
    juce::ImageComponent arpeggiatorBackground, sequencerBackground;
    Slider rate, swing, octaveRange;
    SequencerComponents::ButtonSlider arpeggiatorPlayMode, sequencerPlayMode, keyState;
    Slider arpeggiatorProbability;
    ToggleButton record;
    Button reset;
    SequencerComponents::DraggableButton midiDrag;
    // The pressed-look boxes listen to their targets, so they go first.
    SequencerComponents::BackgroundFilmStrip arpeggiatorModeBackground, sequencerModeBackground, keyStateBackground;
    ModeCover offCover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controls)
};

} // namespace Dunmoor::Components
