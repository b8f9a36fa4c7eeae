/*
 * Builds one step of the pattern and keeps its controls in line with the step's note number in the
 * shared state tree, where a note is octave * 12 + semitone and a negative value means none. A
 * press on a cell writes that number, and the cells and the column each hear it through their own
 * listener. The cells take their selection and octave from it, while the column moves its octave
 * slider. Turning the octave slider goes the other way: it rewrites the number or, with no note
 * set, tells the cells which octave to use next.
 */
#include "dunmoor/sequencer-view/StepColumn.h"

#include "dunmoor/sequencer-view/StepEditor.h"
#include "dunmoor/sequencer-view/DesignBounds.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/Colours.h"

#include <cmath>

namespace Dunmoor::SequencerComponents
{

namespace
{
// Such a press on a note cell paints notes across the editor instead of setting a length, so the
// cell and its bar both test for it.
bool isGroupGesture (const juce::MouseEvent& e)
{
    return e.mods.isCtrlDown() || e.mods.isRightButtonDown();
}
} // namespace

LengthSlider::LengthSlider (int step, juce::ValueTree& valueTree)
    : Components::Slider (stepKey ("GateLength_", step), valueTree, "Misc/fader.png", 128),
      stepTree (valueTree), noteKey (stepKey ("Note_", step))
{
    setName (stepKey ("GateLength_", step).toString());
    makeFader (*this, percentMaximum);
    makeBar (*this, juce::Slider::LinearBar);
}

void LengthSlider::mouseDown (const juce::MouseEvent& e)
{
    // The base slider would move the bar to the pointer, so a painting stroke must not reach it.
    if (! isGroupGesture (e))
        Components::Slider::mouseDown (e);
}

void LengthSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isGroupGesture (e))
        Components::Slider::mouseDrag (e);
}

void LengthSlider::mouseUp (const juce::MouseEvent& e)
{
    // Movement under a tenth of the width counts as a click: on a bar 60 pixels wide the limit is
    // 6, so 5 pixels clear the note and 6 end a drag.
    const auto distance = juce::roundToInt (e.getMouseDownPosition().getDistanceFrom (e.getPosition()));

    if (0.1 * getWidth() > distance)
    {
        // A click, not a drag: the step loses its note and keeps the length for later.
        rememberedLength = getValue();
        // Just this slider is left out of the notice; the cell and the column still hear the -1
        // and drop their note.
        stepTree.setPropertyExcludingListener (this, noteKey, -1, nullptr);
        return;
    }

    Components::Slider::mouseUp (e);
}

void LengthSlider::visibilityChanged()
{
    if (auto* parent = getParentComponent())
        parent->repaint();
}

} // namespace Dunmoor::SequencerComponents

namespace Dunmoor::Components
{

using namespace Dunmoor::SequencerComponents;

//==============================================================================
Sequencer::Note::Note (Parameters&, juce::ValueTree& stateTree, int noteSemitone, int step)
    : semitone (noteSemitone), state (stateTree), noteKey (stepKey ("Note_", step)), lengthSlider (step, stateTree)
{
    setName (noteKey.toString() + " " + juce::String (semitone));
    addChildComponent (lengthSlider);

    stateListener.tree = &state;
    stateListener.onPropertyChanged = [this] (juce::ValueTree& t, const juce::Identifier& key)
    {
        // The tree is shared by all steps, so changes to other keys are dropped here.
        if (key == noteKey)
            noteChanged (t[key]);
    };
    state.addListener (&stateListener);
    // Adding a listener reports nothing by itself, so the first reading is done by hand.
    noteChanged (state[noteKey]);
}

// All twelve cells of the step take the octave, not just the selected one, so a press on another
// cell moves the note within the same octave. 61 gives octave 5 and selects semitone 1; an empty
// step falls back to octave 4.
void Sequencer::Note::noteChanged (const juce::var& value)
{
    const int v = (int) value;

    if (v < 0)
    {
        selected = false;
        octave = 4;
    }
    else
    {
        octave = v / 12;
        selected = v % 12 == semitone;
    }

    lengthSlider.setVisible (selected);
    lengthSlider.setEnabled (selected);
    lengthSlider.setInterceptsMouseClicks (selected, selected);
    repaint();
}

void Sequencer::Note::setCurrentStep (bool isCurrent)
{
    currentStep = isCurrent;
    repaint();
}

void Sequencer::Note::select()
{
    const int v = (int) state[noteKey];

    // Moving an existing note to another cell keeps the current length. Each cell's bar has its
    // own memory, so a cell whose note was never clicked away gives 100.
    if (v == -1)
        lengthSlider.setValue (lengthSlider.rememberedLength, juce::sendNotificationSync);

    // Semitone 3 in octave 5 gives 63.
    const int target = semitone + 12 * octave;

    if (v != target)
        state.setProperty (noteKey, target, nullptr);
}

void Sequencer::Note::mouseDown (const juce::MouseEvent& e)
{
    if (isGroupGesture (e))
    {
        // JUCE keeps sending a drag to the component where it began, so the stroke is handed to
        // the editor, which looks up the cell under the pointer and can cross into other steps.
        // The position has to be in the editor's coordinates for that.
        if (auto* editor = findParentComponentOfClass<Sequencer::Editor>())
            editor->mouseDown (e.getEventRelativeTo (editor));
        return;
    }

    select();
    // The same press goes on to set the length of the note just placed. The release is not passed
    // on: LengthSlider::mouseUp would take a short press for a click and clear the note again.
    lengthSlider.mouseDown (e.getEventRelativeTo (&lengthSlider));
}

void Sequencer::Note::mouseDrag (const juce::MouseEvent& e)
{
    if (isGroupGesture (e))
    {
        if (auto* editor = findParentComponentOfClass<Sequencer::Editor>())
            editor->mouseDrag (e.getEventRelativeTo (editor));
        return;
    }

    // The press began on the cell, so the bar gets this drag through the relay alone.
    lengthSlider.mouseDrag (e.getEventRelativeTo (&lengthSlider));
}

void Sequencer::Note::paint (juce::Graphics& g)
{
    // Counted from C as 0, these are the sharps.
    const bool blackKey = semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
    g.setColour (juce::Colour (blackKey ? Colours::stepDark : Colours::stepGrey));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

// Drawn after the bar, which would otherwise cover part of the outline. The tint of the playing
// step, at a fifth of full opacity, lies over both.
void Sequencer::Note::paintOverChildren (juce::Graphics& g)
{
    if (selected)
    {
        g.setColour (juce::Colour (Colours::stepLight));
        g.drawRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (getWidth() - 4, 0), (float) juce::jmax (getHeight() - 4, 0), 3.0f, 2.0f);
    }

    if (currentStep)
    {
        g.setColour (juce::Colour (Colours::stepLight).withAlpha ((juce::uint8) 0x33));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }
}

void Sequencer::Note::resized()
{
    lengthSlider.setBounds (2, 2, juce::jmax (getWidth() - 4, 0), juce::jmax (getHeight() - 4, 0));
}

//==============================================================================
Sequencer::StepColumn::StepColumn (Parameters& parameters, juce::ValueTree& perInstanceSettings, juce::ValueTree& stateTree, int stepNumberValue)
    : step (stepNumberValue),
      state (stateTree),
      instanceSettings (perInstanceSettings),
      accent ("Accent_", step, state, "Buttons/sequencer-accent.png"),
      stepNumber (step),
      slide ("Slide_", step, state, "Buttons/sequencer-slide.png"),
      probability ("Probability_", step, state, "Sliders/0-100-centre-align.png", 101),
      octave ("Octave_", step, state, "Sliders/octave-centre-align.png", 10),
      velocity ("Velocity_", step, state, "Sliders/0-100-centre-align.png", 101),
      macro1 ("Macro1Value_", step, state),
      macro2 ("Macro2Value_", step, state)
{
    setName ("step column " + juce::String (step));
    // Presses between the controls go through to what lies behind, while the controls still get
    // theirs.
    setInterceptsMouseClicks (false, true);

    probability.setDoubleClickReturnValue (true, 100.0);
    octave.setDoubleClickReturnValue (true, 4.0);
    velocity.setDoubleClickReturnValue (true, 70.0);
    macro1.setDoubleClickReturnValue (true, 0.0);
    macro2.setDoubleClickReturnValue (true, 0.0);

    addAndMakeVisible (accent);
    addAndMakeVisible (stepNumber);
    addAndMakeVisible (slide);
    addAndMakeVisible (probability);
    addAndMakeVisible (octave);

    // Counts down so that notes[0] is semitone 11 and resized() puts the highest pitch at the top.
    for (int s = numNotes - 1; s >= 0; --s)
        addAndMakeVisible (notes.add (new Note (parameters, state, s, step)));

    addAndMakeVisible (velocity);
    addChildComponent (macro1);
    addChildComponent (macro2);

    // Set without a notice and before the callback exists, so the starting octave writes no note.
    octave.setValue (4.0, juce::dontSendNotification);
    octave.onValueChange = [this] { octaveChanged(); };

    stateListener.tree = &state;
    stateListener.onPropertyChanged = [this] (juce::ValueTree& t, const juce::Identifier& key)
    {
        if (key == stepKey ("Note_", step))
            noteChanged (t[key]);
    };
    state.addListener (&stateListener);

    instanceListener.tree = &instanceSettings;
    instanceListener.onPropertyChanged = [this] (juce::ValueTree& t, const juce::Identifier& key)
    {
        if (key == SettingsIds::seqNoteMacroView)
            viewChanged ((int) t[key]);
    };
    instanceSettings.addListener (&instanceListener);

    // Comes last, since the callbacks use the sliders and the filled notes array.
    stateListener.sendAllPropertyChanges (false);
    instanceListener.sendAllPropertyChanges (false);
}

Sequencer::StepColumn::~StepColumn() = default;

void Sequencer::StepColumn::octaveChanged()
{
    // Set quietly, so that this method is not called again from within itself.
    if (octave.getValue() == 0.0)
        octave.setValue (4.0, juce::dontSendNotification);

    const int octaveValue = (int) octave.getValue();

    // With no note there is nothing to transpose, so the octave waits in the cells for their next
    // select(): 6 here makes a press on C write 72.
    if (semitone == -1)
    {
        for (auto* note : notes)
            note->octave = octaveValue;
        return;
    }

    // Octave 5 and semitone 2 write 62. The column's own listener is skipped because it already
    // holds both parts; the cells' listeners still run.
    state.setPropertyExcludingListener (&stateListener, stepKey ("Note_", step), octaveValue * 12 + semitone, nullptr);
}

void Sequencer::StepColumn::noteChanged (const juce::var& value)
{
    const int v = (int) value;

    if (v < 0)
    {
        // Has to be cleared before the slider moves: octaveChanged() then finds no semitone and
        // touches just the cells, instead of writing a note into the empty step.
        semitone = -1;
        octave.setValue (4.0, juce::sendNotificationAsync);
        return;
    }

    semitone = v % 12;
    const auto octaveValue = std::floor ((float) v / 12.0f);

    // 61 gives semitone 1 and octave 5. The notice is asynchronous, so octaveChanged() runs after
    // this tree callback is over.
    if ((float) octave.getValue() != octaveValue)
        octave.setValue ((double) octaveValue, juce::sendNotificationAsync);
}

void Sequencer::StepColumn::viewChanged (int view)
{
    // Other values leave the current view standing.
    if (view != 0 && view != 1)
        return;

    const bool notesView = view == 0;

    for (auto* note : notes)
        note->setVisible (notesView);

    octave.setVisible (notesView);
    velocity.setVisible (notesView);
    macro1.setVisible (! notesView);
    macro2.setVisible (! notesView);
    // The column draws the macro frames itself, so it has to be redrawn along with its children.
    repaint();
}

void Sequencer::StepColumn::resized()
{
    namespace L = Layout::Sequencer;
    accent.setBounds (toBounds (L::columnRows[0].bounds));
    stepNumber.setBounds (20, 12, 24, 16);
    slide.setBounds (toBounds (L::columnRows[1].bounds));
    probability.setBounds (toBounds (L::columnRows[2].bounds));
    octave.setBounds (toBounds (L::columnRows[3].bounds));

    for (int i = 0; i < notes.size(); ++i)
        notes[i]->setBounds (0, L::noteRowTop + L::noteRowPitch * i, L::columnWidth, L::noteRowHeight);

    velocity.setBounds (toBounds (L::columnRows[4].bounds));
    macro1.setBounds (toBounds (L::macroBars[0].bounds));
    macro2.setBounds (toBounds (L::macroBars[1].bounds));
}

void Sequencer::StepColumn::paintOverChildren (juce::Graphics& g)
{
    // viewChanged() switches both macro bars together, so testing one is enough.
    if (! macro1.isVisible())
        return;

    g.setColour (juce::Colour (Colours::stepDark));
    g.drawRoundedRectangle (macro1.getBounds().toFloat(), 3.0f, 4.0f);
    g.drawRoundedRectangle (macro2.getBounds().toFloat(), 3.0f, 4.0f);
}

} // namespace Dunmoor::Components
