/*
 * Runs the step editor: sixteen columns, the ranges for randomising, the scale menu and the two
 * views, working on the state tree taken from the stage. Edits go straight into that tree, while
 * recorded notes and the playing step arrive through two queues that a timer empties. Listeners on
 * the instance settings switch the view and the lock, and another covers the editor in modes other
 * than the sequencer's. In the macro view a handler lies over the bars and shares one drag among
 * them. The columns must exist before that handler looks for its targets and before the queues are
 * read.
 */
#include "dunmoor/sequencer-view/StepEditor.h"

#include "dunmoor/sequencer-view/DesignBounds.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Components
{

using namespace Dunmoor::SequencerComponents;
using Lanes = Stages::SequencerStage::RandomisableLanes;
using Tree = Dunmoor::SequencerStateTree;

namespace
{
// Gives about 60 queue reads a second.
constexpr int queueIntervalMs = 16;
// The rounded mode value at which the cover comes off.
constexpr int modeSequencer = 2;

// Multiples of 12, so a drag on a pitch limit snaps to the C of an octave.
std::vector<float> pitchNotches() { return { 12, 24, 36, 48, 60, 72, 84, 96, 108, 120 }; }

// Steps of 5 with both ends included, which makes 21 notches.
std::vector<float> percentNotches()
{
    std::vector<float> notches;
    for (int v = 0; v <= 100; v += 5)
        notches.push_back ((float) v);
    return notches;
}
} // namespace

//==============================================================================
void MultiComponentDragHandler::findTargets (juce::Component& root)
{
    // The bars sit inside the columns, so the search goes down through all levels. It appends
    // plain pointers: a second call would enter each bar twice, and the bars have to live as long
    // as the handler uses them.
    for (auto* child : root.getChildren())
    {
        if (dynamic_cast<MacroSlider*> (child) != nullptr)
            targets.push_back ({ child });

        findTargets (*child);
    }
}

bool MultiComponentDragHandler::contains (const Target& target, const juce::MouseEvent& e) const
{
    // The event must be in this handler's coordinates. The right and bottom edges are left out: a
    // bar 40 wide takes x from 0 up to but not including 40, so two bars that merely touch cannot
    // both match.
    const auto p = target.component->getLocalPoint (this, e.position);
    return p.x >= 0.0f && p.y >= 0.0f && p.x < (float) target.component->getWidth() && p.y < (float) target.component->getHeight();
}

void MultiComponentDragHandler::mouseDown (const juce::MouseEvent& e)
{
    for (auto& t : targets)
        if (contains (t, e))
            t.component->mouseDown (e.getEventRelativeTo (t.component));
}

void MultiComponentDragHandler::mouseDrag (const juce::MouseEvent& e)
{
    for (auto& t : targets)
    {
        if (! contains (t, e))
            continue;

        const auto relative = e.getEventRelativeTo (t.component);

        // JUCE sends the whole drag to this handler, so a bar that the pointer enters midway has
        // had no press yet. It gets one first, because a slider sets up its drag on the press, and
        // the flag keeps later moves from repeating it.
        if (e.mouseWasDraggedSinceMouseDown() && ! t.pressed)
        {
            t.component->mouseDown (relative);
            t.pressed = true;
        }

        t.component->mouseDrag (relative);
    }
}

void MultiComponentDragHandler::mouseUp (const juce::MouseEvent& e)
{
    const bool overSome = std::any_of (targets.begin(), targets.end(), [&] (const Target& t) { return contains (t, e); });

    if (! overSome)
        return;

    // A sweep may have pressed several bars, so the release goes to all of them and not just to
    // the one under the pointer.
    for (auto& t : targets)
    {
        t.component->mouseUp (e.getEventRelativeTo (t.component));
        t.pressed = false;
    }
}

//==============================================================================
Sequencer::Editor::RandomGroup::RandomGroup (juce::ValueTree& tree, Lanes lane, const juce::String& buttonName, const juce::String& buttonImage)
    : upper (Tree::upperKey (lane), tree, lane == Lanes::note ? "Sliders/notes-right-align.png" : "Sliders/0-100-right-align.png", lane == Lanes::note ? 120 : 101),
      lower (Tree::lowerKey (lane), tree, lane == Lanes::note ? "Sliders/notes-right-align.png" : "Sliders/0-100-right-align.png", lane == Lanes::note ? 120 : 101),
      button (buttonName, buttonImage)
{
}

// The stage must not be null and has to outlive the editor: its tree is fetched while the members
// are built, and the destructor still calls it.
Sequencer::Editor::Editor (Parameters& params, juce::ValueTree& perInstanceSettings, Stages::SequencerStage* sequencerStage)
    : parameters (params),
      instanceSettings (perInstanceSettings),
      state (sequencerStage->getState()),
      stage (sequencerStage),
      loopMarkers (state, "Indicators/sequencer-loop-start.png", "Indicators/sequencer-loop-end.png"),
      notesViewButton (SettingsIds::seqNoteMacroView, &instanceSettings, "Buttons/sequencer-note.png", 0, true),
      macrosViewButton (SettingsIds::seqNoteMacroView, &instanceSettings, "Buttons/sequencer-macro.png", 1, true),
      accentStrength ("SeqAccentStrength", params.getValueTreeState(), "Sliders/0-100-right-align.png", 101),
      scale (Tree::scale(), state, "Sliders/scales-centre-align.png", 49),
      pitch (state, Lanes::note, "NoteRandomize", "Buttons/sequencer-pitch.png"),
      gate (state, Lanes::gateLength, "GateLengthRandomize", "Buttons/sequencer-note-length.png"),
      velocity (state, Lanes::velocity, "VelocityRandomize", "Buttons/sequencer-velocity.png"),
      macro1 (state, Lanes::macro1, "Macro1Randomize", "Buttons/sequencer-macro1.png"),
      macro2 (state, Lanes::macro2, "Macro2Randomize", "Buttons/sequencer-macro2.png"),
      scaleBackground (&scale, "Sliders/sequencer-scales-background.png"),
      modeCover (8.0f)
{
    setName ("step editor");
    notesBackground.setImage (loadImage ("Backgrounds/sequencer-editor-notes.png"));
    macrosBackground.setImage (loadImage ("Backgrounds/sequencer-editor-macros.png"));
    // The pictures fill the whole editor, so they have to let presses through.
    notesBackground.setInterceptsMouseClicks (false, false);
    macrosBackground.setInterceptsMouseClicks (false, false);
    loopMarkers.setName ("StartPoint");
    notesViewButton.setName (SettingsIds::seqNoteMacroView.toString());
    macrosViewButton.setName (SettingsIds::seqNoteMacroView.toString());
    accentStrength.setName ("SeqAccentStrength");
    scale.setName ("Scale");
    alignFrameRight (accentStrength);
    alignFrameRight (scale);
    scale.menuFiller = [] (juce::PopupMenu& menu, float value) { buildScaleMenu (menu, value); };
    scale.showOnAnyClick = true;

    // Later children lie in front, so the pictures go in first and the scale display follows its
    // box.
    addAndMakeVisible (notesBackground);
    addChildComponent (macrosBackground);
    addAndMakeVisible (loopMarkers);
    addAndMakeVisible (notesViewButton);
    addAndMakeVisible (macrosViewButton);
    addAndMakeVisible (accentStrength);
    addAndMakeVisible (scaleBackground);
    addAndMakeVisible (scale);

    // The two numbers are the limits that a reset restores, 48 to 72 for pitch and 25 to 100 for
    // the other lanes; they are not written to the tree here.
    initialiseRandomComponent (pitch, Lanes::note, 48, 72);
    initialiseRandomComponent (gate, Lanes::gateLength, 25, 100);
    initialiseRandomComponent (velocity, Lanes::velocity, 25, 100);
    initialiseRandomComponent (macro1, Lanes::macro1, 25, 100);
    initialiseRandomComponent (macro2, Lanes::macro2, 25, 100);

    // Columns count their steps from 1, while queue events and Tree::stepKey count from 0, so
    // columns[0] is step 1.
    for (int step = 1; step <= numSteps; ++step)
        addAndMakeVisible (columns.add (new StepColumn (parameters, instanceSettings, state, step)));

    addChildComponent (dragHandler);
    dragHandler.setAlwaysOnTop (true);
    // Needs the columns in place, since it collects the macro bars found below the editor at this
    // moment.
    dragHandler.findTargets (*this);

    initialiseQueues();

    addChildComponent (modeCover);

    instanceListener.tree = &instanceSettings;
    instanceListener.onPropertyChanged = [this] (juce::ValueTree& t, const juce::Identifier& key)
    {
        if (key == SettingsIds::seqLock)
            lockChanged ((bool) t[key]);
        else if (key == SettingsIds::seqNoteMacroView)
            viewChanged ((int) t[key]);
    };
    instanceSettings.addListener (&instanceListener);
    // Runs once the controls are in place, because viewChanged() shows and hides them.
    instanceListener.sendAllPropertyChanges (false);

    modeListener.attachToParameter (params.getValueTreeState().getParameter ("SequencerArpSeqMode"), [this] (float mode)
    {
        // The mode arrives as a float, so it is rounded before the comparison.
        modeCover.setVisible (juce::roundToInt (mode) != modeSequencer);
        repaint();
    });
}

Sequencer::Editor::~Editor()
{
    // Goes first, so that no tick reads the queues while the editor is being taken apart.
    queueTimer.stopTimer();
    // The audio thread stops feeding first; the waiting entries go from the reading side, so
    // its write position never moves under it.
    stage->detachEditor();
}

// Ties a lane's two limits together: the end that the user moves keeps its value and pushes the
// other along when they would cross. The callbacks hold references to the group's sliders, so the
// group has to live as long as they do.
void Sequencer::Editor::initialiseRandomComponent (RandomGroup& group, Lanes lane, int lowerDefault, int upperDefault)
{
    const auto lowerKey = Tree::lowerKey (lane);
    const auto upperKey = Tree::upperKey (lane);

    auto& lower = group.lower;
    auto& upper = group.upper;
    addAndMakeVisible (lower);
    addAndMakeVisible (upper);
    alignFrameRight (lower);
    alignFrameRight (upper);

    lower.onValueChange = [this, &lower, lowerKey, upperKey]
    {
        state.setPropertyExcludingListener (&lower, lowerKey, lower.getValue(), nullptr);

        // With the upper limit at 48, moving the lower one to 60 lifts the upper to 60 as well.
        // This write skips no listener, so the other slider can follow it.
        if ((int) state[upperKey] < (int) state[lowerKey])
            state.setProperty (upperKey, lower.getValue(), nullptr);
    };
    upper.onValueChange = [this, &upper, lowerKey, upperKey]
    {
        state.setPropertyExcludingListener (&upper, upperKey, upper.getValue(), nullptr);

        // The mirror case: with the lower limit at 60, moving the upper one to 40 pulls the lower
        // down to 40.
        if ((int) state[upperKey] < (int) state[lowerKey])
            state.setProperty (lowerKey, upper.getValue(), nullptr);
    };

    // Either slider resets both limits. The callbacks above run in between, and the result still
    // holds: from 10 and 20 with defaults 48 and 72, setting lower to 48 first lifts upper to 48,
    // then upper goes to 72.
    const auto reset = [&lower, &upper, lowerDefault, upperDefault]
    {
        lower.setValue (lowerDefault, juce::sendNotificationSync);
        upper.setValue (upperDefault, juce::sendNotificationSync);
    };
    lower.onReset = reset;
    upper.onReset = reset;

    lower.setNotches (lane == Lanes::note ? pitchNotches() : percentNotches());
    upper.setNotches (lane == Lanes::note ? pitchNotches() : percentNotches());

    addAndMakeVisible (group.button);
    group.button.onClick = [this, lane] { stage->randomise (lane); };
}

void Sequencer::Editor::initialiseQueues()
{
    // A push that raced the last editor's going may have landed after it emptied the rings;
    // nothing feeds them now, so emptying them here leaves only what this editor sees.
    stage->recordedSteps.clear();
    stage->stepChanges.clear();
    // Comes after both rings are emptied, so that nothing pushed for this editor is thrown away.
    stage->attachEditor();
    // drainQueues() uses both pointers unchecked, so they are set before the timer starts.
    recordedSteps = &stage->recordedSteps;
    stepChanges = &stage->stepChanges;
    queueTimer.callback = [this]
    {
        drainQueues();
        return false;
    };
    queueTimer.startTimer (queueIntervalMs);
}

// Runs on each timer tick. Recorded notes go into the tree, from where the columns and cells pick
// them up through their listeners; step changes go directly to the column, as the playing step is
// not kept in the tree here.
void Sequencer::Editor::drainQueues()
{
    StepEventQueue::Event event;

    // Only what is ready at the start of the tick, so a busy audio thread cannot keep it here.
    for (int ready = recordedSteps->getNumReady(); ready > 0 && recordedSteps->pop (event); --ready)
    {
        const int index = (int) event.step;

        // The event has already been taken off the queue, so one with a bad index is dropped and
        // does not hold up those behind it.
        if (index < 0 || index >= numSteps)
            continue;

        // The stage's own records already hold these; it only hears them again.
        state.setProperty (Tree::stepKey (Tree::Lane::note, index), (int) event.value1, nullptr);
        state.setProperty (Tree::stepKey (Tree::Lane::velocity, index), event.value2, nullptr);
    }

    for (int ready = stepChanges->getNumReady(); ready > 0 && stepChanges->pop (event); --ready)
    {
        const int index = (int) event.step;

        if (index < 0 || index >= columns.size())
            continue;

        auto* column = columns[index];
        // Zero puts the step out and other values light it. The number and all twelve cells are
        // set alike, so the tint runs down the whole column.
        const bool active = event.value1 != 0.0f;
        column->getStepNumber().setToggleState (active, juce::sendNotificationSync);

        for (auto* note : column->getNotes())
            note->setCurrentStep (active);
    }
}

juce::Array<juce::Identifier> Sequencer::Editor::getSequencerStateKeys()
{
    // The two loop points come first, then sixteen keys for each lane. The cast below relies on
    // the lanes being numbered from 0 without gaps.
    juce::Array<juce::Identifier> keys { Tree::startPoint(), Tree::endPoint() };

    for (int lane = 0; lane < Tree::numLanes; ++lane)
        for (int i = 0; i < numSteps; ++i)
            keys.add (Tree::stepKey (static_cast<Tree::Lane> (lane), i));

    return keys;
}

void Sequencer::Editor::buildScaleMenu (juce::PopupMenu& menu, float currentValue)
{
    static const char* const roots[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static const char* const types[] { "Major", "Minor", "Harmonic", "Melodic" };
    // JUCE returns 0 for a menu closed without a choice, so item ids are the slider's value plus
    // one and OFF, value 0, has id 1.
    const int currentId = (int) currentValue + 1;

    menu.addItem (1, "OFF", true, currentId == 1);

    for (int r = 0; r < 12; ++r)
    {
        juce::PopupMenu sub;
        bool anyTicked = false;

        for (int t = 0; t < 4; ++t)
        {
            // The ids run through the twelve roots of one type before the next type begins. D
            // Minor has r = 2 and t = 1, which gives 16, or slider value 15; the last one, B
            // Melodic, gives 49, or value 48, which fits the slider's 49 frames.
            const int id = r + 2 + 12 * t;
            anyTicked = anyTicked || id == currentId;
            sub.addItem (id, types[t], true, id == currentId);
        }

        // The root is ticked too, so the current scale can be found without opening each submenu.
        menu.addSubMenu (roots[r], sub, true, nullptr, anyTicked);
    }
}

void Sequencer::Editor::lockChanged (bool locked)
{
    stage->sequencerLocked.exchange (locked);

    // Marks the stage's records for the loop points and the steps; a key without a record is
    // passed over.
    for (const auto& key : getSequencerStateKeys())
        for (auto* record : stage->getStateParameters())
            if (record->key == key)
                record->locked = locked;

    // Ends recording first when locking, then marks the ten sequencer parameters.
    parameters.setLockGroupLocked (SettingsIds::seqLock.toString(), locked);
}

// Swaps the controls and pictures that belong to the editor itself. The columns follow the same
// setting through their own listeners, so they are not touched here.
void Sequencer::Editor::viewChanged (int view)
{
    if (view != 0 && view != 1)
        return;

    const bool notesView = view == 0;

    for (auto* c : std::initializer_list<juce::Component*> { &scale, &scaleBackground, &notesBackground,
                                                               &pitch.lower, &pitch.upper, &pitch.button,
                                                               &gate.lower, &gate.upper, &gate.button,
                                                               &velocity.lower, &velocity.upper, &velocity.button })
        c->setVisible (notesView);

    // The drag handler goes with the macro controls: left visible in the notes view, it would lie
    // in front and catch presses meant for the cells.
    for (auto* c : std::initializer_list<juce::Component*> { &macrosBackground, &dragHandler,
                                                               &macro1.lower, &macro1.upper, &macro1.button,
                                                               &macro2.lower, &macro2.upper, &macro2.button })
        c->setVisible (! notesView);
}

void Sequencer::Editor::selectNoteAt (const juce::MouseEvent& e)
{
    // Expects an event in the editor's coordinates. The deepest component under the pointer is
    // returned, or null once a drag has left the editor, and then nothing is selected.
    auto* hit = getComponentAt (e.position.toInt());

    // A selected cell answers with its gate bar; the stroke still means the cell.
    auto* note = dynamic_cast<Note*> (hit);
    if (note == nullptr && hit != nullptr)
        note = dynamic_cast<Note*> (hit->getParentComponent());

    // A drag calls this for each move, but select() writes just when the pitch differs, so staying
    // on one cell changes nothing more.
    if (note != nullptr)
        note->select();
}

// Presses come here either from a cell that relays a Ctrl or right-button stroke, or from one that
// began on the editor itself.
void Sequencer::Editor::mouseDown (const juce::MouseEvent& e) { selectNoteAt (e); }
void Sequencer::Editor::mouseDrag (const juce::MouseEvent& e) { selectNoteAt (e); }

void Sequencer::Editor::resized()
{
    namespace L = Layout::Sequencer;
    notesBackground.setBounds (getLocalBounds());
    macrosBackground.setBounds (getLocalBounds());
    loopMarkers.setBounds (415, 9, 1282, 455);
    notesViewButton.setBounds (32, 40, 86, 30);
    macrosViewButton.setBounds (128, 40, 86, 30);
    accentStrength.setBounds (toBounds (L::accentRow.bounds));
    scaleBackground.setBounds (toBounds (L::scaleBox));
    scale.setBounds (toBounds (L::scaleRow.bounds));

    // From a top of 184 the upper limit sits at 184, the lower at 208 and the button from 232 to
    // 264, which leaves 16 pixels before the next group at 280.
    const auto placeGroup = [] (RandomGroup& group, int top)
    {
        group.upper.setBounds (60, top, 132, 16);
        group.lower.setBounds (60, top + 24, 132, 16);
        group.button.setBounds (54, top + 48, 136, 32);
    };
    placeGroup (pitch, 184);
    placeGroup (gate, 280);
    placeGroup (velocity, 376);
    // The macro groups take the places of pitch and gate; this works because viewChanged() shows
    // just one of the two sets at a time.
    placeGroup (macro1, 184);
    placeGroup (macro2, 280);

    // The columns stand in step order from left to right at a fixed pitch.
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->setBounds (L::firstColumnX + L::columnPitch * i, 0, L::columnWidth, L::columnHeight);

    // The handler gets presses just inside these bounds, so they have to take in the macro bars of
    // all the columns.
    dragHandler.setBounds (424, 104, 1264, 336);
    modeCover.setBounds (getLocalBounds());
}

} // namespace Dunmoor::Components
