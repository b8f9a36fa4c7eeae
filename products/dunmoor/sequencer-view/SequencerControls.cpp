/*
 * Builds the control strip on host parameters and switches between two overlapping sets of
 * widgets. A change of "SequencerArpSeqMode" reaches modeChanged through modeListener, which shows
 * the arpeggiator's or the sequencer's set and, when the mode is off, the cover above them. The
 * MIDI drag button reaches the stage's exporter by action message; the constructor registers that
 * listener and the destructor removes it, so the stage has to outlive the strip. Most positions
 * come from the shared layout.
 */
#include "dunmoor/sequencer-view/SequencerControls.h"

#include "dunmoor/sequencer-view/DesignBounds.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/sequencer/SequencerStage.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Components
{

namespace
{
constexpr int modeArpeggiator = 0;
// The remaining mode, 2, needs no constant: whatever is not the arpeggiator shows the sequencer's
// widgets.
constexpr int modeOff = 1;
} // namespace

Sequencer::Controls::Controls (Parameters& parameters, Stages::SequencerStage* sequencerStage)
    : stage (sequencerStage),
      rate ("SeqRate", parameters.getValueTreeState(), "Knobs/sequencer-knob.png", 127),
      swing ("SeqSwing", parameters.getValueTreeState(), "Sliders/0-100-percent-right-align.png", 101),
      octaveRange ("SeqOctave", parameters.getValueTreeState(), "Sliders/octave-right-align.png", 5),
      arpeggiatorPlayMode ("SeqPlayModeArp", parameters.getValueTreeState(), "Sliders/sequencer-arp-mode.png", 5),
      sequencerPlayMode ("SeqPlayModeSeq", parameters.getValueTreeState(), "Sliders/sequencer-seq-mode.png", 4),
      keyState ("SeqPlayState", parameters.getValueTreeState(), "Sliders/sequencer-state.png", 3),
      arpeggiatorProbability ("SeqArpProbability", parameters.getValueTreeState(), "Knobs/sequencer-knob.png", 127),
      record ("SeqRecord", parameters.getValueTreeState(), "Buttons/sequencer-record.png"),
      reset ("SeqReset", "Buttons/sequencer-reset.png"),
      midiDrag ("SeqMidi", "Buttons/sequencer-midi.png"),
      arpeggiatorModeBackground (&arpeggiatorPlayMode, "Sliders/sequencer-mode-background.png"),
      sequencerModeBackground (&sequencerPlayMode, "Sliders/sequencer-mode-background.png"),
      keyStateBackground (&keyState, "Sliders/sequencer-state-background.png"),
      offCover (8.0f)
{
    setName ("sequencer controls");
    arpeggiatorBackground.setImage (loadImage ("Backgrounds/sequencer-control-arp.png"));
    sequencerBackground.setImage (loadImage ("Backgrounds/sequencer-control-seq.png"));
    // Both pictures fill the whole strip, so they let clicks through instead of catching those
    // that land between the widgets.
    arpeggiatorBackground.setInterceptsMouseClicks (false, false);
    sequencerBackground.setInterceptsMouseClicks (false, false);

    // Each slider is named after its parameter's ID, or left with an empty name when it found no
    // parameter.
    for (auto* s : std::initializer_list<Slider*> { &rate, &swing, &octaveRange, &arpeggiatorPlayMode, &sequencerPlayMode, &keyState, &arpeggiatorProbability })
        s->setName (s->getParameter() != nullptr ? s->getParameter()->paramID : juce::String());

    record.setName ("SeqRecord");
    SequencerComponents::alignFrameRight (swing);
    SequencerComponents::alignFrameRight (octaveRange, 15);
    SequencerComponents::alignFrameRight (arpeggiatorPlayMode);
    SequencerComponents::alignFrameRight (sequencerPlayMode);
    SequencerComponents::alignFrameRight (keyState);

    // The text the button broadcasts once per drag. Without a stage no listener is added here, and
    // the button still works as a plain widget.
    midiDrag.message = "midi_drag";
    if (stage != nullptr)
        midiDrag.addActionListener (&stage->getMidiExporter());

    // Children added later are drawn above earlier ones: first the backgrounds, then the mode and
    // key state boxes, then the sliders that sit on them. The cover comes last so that it lies
    // over everything, and starts hidden.
    addAndMakeVisible (arpeggiatorBackground);
    addAndMakeVisible (sequencerBackground);
    addAndMakeVisible (rate);
    addAndMakeVisible (swing);
    addAndMakeVisible (octaveRange);
    addAndMakeVisible (arpeggiatorModeBackground);
    addAndMakeVisible (sequencerModeBackground);
    addAndMakeVisible (keyStateBackground);
    addAndMakeVisible (arpeggiatorPlayMode);
    addAndMakeVisible (sequencerPlayMode);
    addAndMakeVisible (keyState);
    addAndMakeVisible (arpeggiatorProbability);
    addAndMakeVisible (record);
    addAndMakeVisible (reset);
    addAndMakeVisible (midiDrag);
    addChildComponent (offCover);

    // The listener delivers a float, so it is rounded to the nearest mode, as 0.99 to 1, before
    // the exact comparisons in modeChanged.
    modeListener.attachToParameter (parameters.getValueTreeState().getParameter ("SequencerArpSeqMode"),
                                    [this] (float mode) { modeChanged (juce::roundToInt (mode)); });
}

Sequencer::Controls::~Controls()
{
    // Mirrors the constructor's condition, so the exporter keeps no pointer to a destroyed
    // button's listener entry.
    if (stage != nullptr)
        midiDrag.removeActionListener (&stage->getMidiExporter());
}

void Sequencer::Controls::modeChanged (int mode)
{
    // False for the off mode as well: with mode 1 the sequencer's widgets stay visible, and the
    // cover below is laid over them.
    const bool arpeggiator = mode == modeArpeggiator;

    for (auto* c : std::initializer_list<juce::Component*> { &arpeggiatorProbability, &arpeggiatorPlayMode, &arpeggiatorModeBackground, &arpeggiatorBackground })
        c->setVisible (arpeggiator);

    for (auto* c : std::initializer_list<juce::Component*> { &sequencerPlayMode, &sequencerModeBackground, &keyState, &keyStateBackground,
                                                             &record, &reset, &midiDrag, &sequencerBackground })
        c->setVisible (! arpeggiator);

    arpeggiatorBackground.repaint();
    sequencerBackground.repaint();
    offCover.setVisible (mode == modeOff);
}

void Sequencer::Controls::resized()
{
    namespace L = Layout::Sequencer;
    arpeggiatorBackground.setBounds (getLocalBounds());
    sequencerBackground.setBounds (getLocalBounds());
    rate.setBounds (SequencerComponents::toBounds (L::rateKnob));
    swing.setBounds (SequencerComponents::toBounds (L::sharedRows[0].bounds));
    octaveRange.setBounds (SequencerComponents::toBounds (L::sharedRows[1].bounds));
    arpeggiatorModeBackground.setBounds (SequencerComponents::toBounds (L::modeBox));
    sequencerModeBackground.setBounds (SequencerComponents::toBounds (L::modeBox));
    keyStateBackground.setBounds (SequencerComponents::toBounds (L::keyStateBox));
    // The two play mode sliders share the third row, as their boxes share one rectangle;
    // modeChanged shows one of each pair at a time.
    arpeggiatorPlayMode.setBounds (SequencerComponents::toBounds (L::sharedRows[2].bounds));
    sequencerPlayMode.setBounds (SequencerComponents::toBounds (L::sharedRows[2].bounds));
    keyState.setBounds (SequencerComponents::toBounds (L::keyStateRow.bounds));
    arpeggiatorProbability.setBounds (SequencerComponents::toBounds (L::probabilityKnob));
    // The three buttons stand in a column 40 pixels apart: each is 32 high with a gap of 8, so 298
    // + 32 + 8 = 338.
    record.setBounds (16, 298, 136, 32);
    reset.setBounds (16, 338, 136, 32);
    midiDrag.setBounds (16, 378, 136, 32);
    offCover.setBounds (getLocalBounds());
}

} // namespace Dunmoor::Components
