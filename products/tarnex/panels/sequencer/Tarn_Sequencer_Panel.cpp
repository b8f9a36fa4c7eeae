/*
 * Runs the step sequencer's controls: a note and a velocity fader per step, the play settings, the
 * edit buttons, the locks and the overlays that cover whatever can't be used. Settings with a
 * parameter are bound to it, while the view, the locks and the play mode live in the processor's
 * tree. Clicks on the view and lock controls write to that tree, and its change callback then
 * updates the panel, so stored and clicked values share one path. Step lights come separately,
 * from a fifo that a timer empties.
 */
#include "tarnex/panels/sequencer/Tarn_Sequencer_Panel.h"

#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/panels/FaderCap.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/processor/TarnexAudioProcessor.h"
#include "tarnex/sequencer/Sequencer.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

constexpr int lengthFrames = 16;
constexpr int stepHalfWidth = 26;
// Top and bottom of the step area in the two editor layouts. Both are 263 high; the collapsed one
// lies 370 further up.
constexpr int extendedTop = 1192, extendedBottom = 1455, collapsedTop = 822, collapsedBottom = 1085;
constexpr int arpeggiatorMode = 2;

juce::Image squarePushStrip()
{
    return loadWidgetImage (ImageNames::squarePushButton);
}
} // namespace

Tarn_Sequencer_Panel::StepFader::StepFader() : KV_ModdedComponentWrapper (loadFaderCap ("orange-dark")) {}

Tarn_Sequencer_Panel::StepLed::StepLed() : KVJuce_Tarn_LED (loadWidgetImage ("3D/tarnex-LED-red.png")) {}

// Centre of a step's column in layout coordinates. The columns are 71 or 72 apart, so a single
// formula doesn't hit them all: step 4 is at 1273, step 14 at 1273 + 71 * 10 = 1983, and the last
// at 2055 where the formula would give 2054.
int Tarn_Sequencer_Panel::stepX (int step)
{
    constexpr int firstFour[] { 987, 1059, 1130, 1201 };

    if (step < 4)
        return firstFour[step];

    if (step < 15)
        return 1273 + 71 * (step - 4);

    return 2055;
}

Tarn_Sequencer_Panel::Tarn_Sequencer_Panel (TarnexAudioProcessor& owner, juce::AudioProcessorValueTreeState& parameterState,
                                            juce::ValueTree& data, juce::Component& reference, XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      processorData (data),
      processor (owner),
      stepStates (owner.getSequencer().getSequence().getStepStateFifo()),
      record (squarePushStrip()),
      length (loadWidgetImage ("3D/tarnex-faders/fader-horizontal-centered.png"), lengthFrames),
      randomise (squarePushStrip()),
      shiftRight (squarePushStrip()),
      shiftLeft (squarePushStrip()),
      reset (squarePushStrip()),
      noteLock (loadWidgetImage (ImageNames::lockClosed), loadWidgetImage (ImageNames::lockOpen)),
      velocityLock (loadWidgetImage (ImageNames::lockClosed), loadWidgetImage (ImageNames::lockOpen)),
      sequencerLock (loadWidgetImage (ImageNames::lockClosed), loadWidgetImage (ImageNames::lockOpen)),
      midiDrag (squarePushStrip())
{
    auto* undo = state.undoManager;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = (size_t) i;
        initialiseFilmStripSwitch (noteDisplays[step], *this, state, ID::stepNoteIds[i]);
        // The display and the fader below it are bound to the same parameter. Only the fader takes
        // the mouse, and the display follows through the parameter.
        noteDisplays[step].setInterceptsMouseClicks (false, false);
        initialiseFilmStripSwitch (velocityDisplays[step], *this, state, ID::stepVelocityIds[i]);
        addAndMakeVisible (leds[step]);
        Tarnex_GUI_Base::initialiseSlider (noteFaders[step], ID::stepNoteIds[i], true);
        Tarnex_GUI_Base::initialiseSlider (velocityFaders[step], ID::stepVelocityIds[i], true);
        velocityFaders[step].slider->setThumbImage (loadFaderCap ("purple"));
        velocityFaders[step].slider->setVisible (false);
    }

    initialiseFilmStripSwitch (modeSwitch, *this, state, ID::SeqArpMode);

    if (ccManager != nullptr)
        modeSwitch.setMidiCCManager (*ccManager);

    Tarnex_GUI_Base::initialiseFilmstrip (length, ID::SequencerLength, false);
    length.slider->setSliderStyle (juce::Slider::LinearHorizontal);
    length.slider->setSliderSnapsToMousePosition (true);

    Tarnex_GUI_Base::initialiseFilmstrip (swing, ID::SequencerSwing, true);
    Tarnex_GUI_Base::initialiseFilmstrip (rate, ID::SequencerRate, true);

    // The play mode lives in processor_data, not in a host parameter.
    auto& playModeSlider = *playMode.slider;
    addAndMakeVisible (playModeSlider);
    playModeSlider.setName (IDs::sequencerPlayMode.toString());
    playModeSlider.setLookAndFeel (&filmstripLookAndFeel);
    styledComponents.push_back (&playModeSlider);

    if (ccManager != nullptr)
        playModeSlider.setMidiCCManager (*ccManager);

    // Four modes, 0 to 3, in whole steps.
    playModeSlider.setRange (0.0, 3.0, 1.0);
    // A drag is one undo step; so is any other change.
    playModeSlider.onDragStart = [this, undo]
    {
        // While this is set, onValueChange opens no transaction of its own, so a drag from 0
        // through 1 and 2 to 3 is undone in one go.
        playModeDragging = true;

        if (undo != nullptr)
            undo->beginNewTransaction();
    };
    playModeSlider.onDragEnd = [this] { playModeDragging = false; };
    playModeSlider.onValueChange = [this, &playModeSlider]
    {
        if (! playModeDragging && state.undoManager != nullptr)
            state.undoManager->beginNewTransaction();

        // The slider already shows this value, so the panel leaves itself out of the notification.
        // Other listeners on the tree still get it.
        processorData.setPropertyExcludingListener (this, IDs::sequencerPlayMode, playModeSlider.getValue(), state.undoManager);
    };

    auto& sequencer = processor.getSequencer();
    // The actions hold a reference to the processor's sequencer, so the processor must outlive
    // this panel. Each function is copied into its button below, so this local array may go away.
    const std::pair<KV_PushButtonWrapper*, std::function<void()>> edits[] {
        { &randomise, [&sequencer] { sequencer.randomiseSteps(); } },
        { &shiftRight, [&sequencer] { sequencer.shiftStepsRight(); } },
        { &shiftLeft, [&sequencer] { sequencer.shiftStepsLeft(); } },
        { &reset, [&sequencer] { sequencer.resetSteps(); } },
    };

    for (const auto& [button, edit] : edits)
    {
        addAndMakeVisible (*button->button);
        button->button->setLookAndFeel (&squarePushLookAndFeel);
        button->button->onClick = edit;
    }

    addAndMakeVisible (viewSwitch);

    if (ccManager != nullptr)
        viewSwitch.setMidiCCManager (*ccManager);

    viewSwitch.setName (IDs::sequencerSliderView.toString());
    viewSwitch.onValueChange = [this] { setUndoably (IDs::sequencerSliderView, (double) juce::roundToInt (viewSwitch.getValue())); };

    for (int view = 0; view < 2; ++view)
    {
        addAndMakeVisible (viewAreas[(size_t) view]);
        // The loop index is the stored value: area 0 chooses the notes and area 1 the velocities.
        viewAreas[(size_t) view].onClick = [this, view] { setUndoably (IDs::sequencerSliderView, view); };
    }

    for (auto* lock : { &noteLock, &velocityLock })
    {
        addAndMakeVisible (lock->imageSwitch);
        lock->imageSwitch.setLookAndFeel (&lockLookAndFeel);
    }

    addAndMakeVisible (*midiDrag.button);
    midiDrag.button->setLookAndFeel (&squarePushLookAndFeel);
    midiDrag.button->setDragEnabled();
    // The destructor removes this listener again, so the MIDI maker must live at least as long as
    // the panel.
    midiDrag.button->addActionListener (&processor.getMidiMaker());

    Tarnex_GUI_Base::initialiseFilmstrip (noteOrder, ID::SequencerNoteOrder, true);

    auto& recordSwitch = record.imageSwitch;
    addAndMakeVisible (recordSwitch);
    recordSwitch.setName (ID::Record);

    if (ccManager != nullptr)
        recordSwitch.setMidiCCManager (*ccManager);

    record.attachment = std::make_unique<korvane::gui::ButtonAttachment> (state.getParameter (ID::Record), recordSwitch, undo);
    recordSwitch.setLookAndFeel (&squarePushLookAndFeel);
    // The record switch and the buttons show the pressed picture while on.
    const auto strip = squarePushStrip();
    // The record switch and the five push buttons share this one look and feel, so images set here
    // reach the buttons that were given it earlier.
    squarePushLookAndFeel.inverted = true;
    squarePushLookAndFeel.setImages (stripFrame (strip, 1, 4), stripFrame (strip, 0, 4));
    recordSwitch.setImages (recordSwitch.getOffImage(), recordSwitch.getOnImage());

    initialiseFilmStripSwitch (lowerLimit, *this, state, ID::SequencerRandomiseLowerLimit);
    initialiseFilmStripSwitch (upperLimit, *this, state, ID::SequencerRandomiseUpperLimit);

    addAndMakeVisible (randomiseKey);
    randomiseKey.setName (ID::SequencerRandomiseKey);
    randomiseKey.attachment = std::make_unique<korvane::gui::SliderAttachment> (*state.getParameter (ID::SequencerRandomiseKey),
                                                                               randomiseKey, undo);

    if (ccManager != nullptr)
        randomiseKey.setMidiCCManager (*ccManager);

    // Children added later lie above earlier ones. The overlays therefore come after the controls
    // they cover, and the lock switch comes after its own overlay.
    addChildComponent (sequencerLockOverlay);
    addAndMakeVisible (sequencerLock.imageSwitch);
    sequencerLock.imageSwitch.setLookAndFeel (&lockLookAndFeel);
    initialiseStateLocks();

    addChildComponent (noteLockOverlay);
    addChildComponent (velocityLockOverlay);

    lengthListener.attachToParameter (state.getParameter (ID::SequencerLength), [this] (float l) { lengthChanged (l); });
    addChildComponent (lengthOverlay);

    modeListener.attachToParameter (state.getParameter (ID::SeqArpMode), [this] (float m) { modeChanged (m); });

    for (auto& overlay : arpeggiatorOverlays)
        addChildComponent (overlay);

    // Above every overlay, so that a lock taken in any mode can be released.
    sequencerLock.imageSwitch.toFront (false);

    processorData.addListener (this);

    // The stored view and locks from the start; the editor sends them again once it is built.
    for (const auto& key : { IDs::sequencerSliderView, IDs::sequencerLock, IDs::noteLock, IDs::velocityLock, IDs::sequencerPlayMode })
        if (processorData.hasProperty (key))
            valueTreePropertyChanged (processorData, key);

    // With no stored view the loop above never calls showView, so the notes are chosen here and
    // one of the two fader sets is hidden.
    if (! processorData.hasProperty (IDs::sequencerSliderView))
        showView (false);

    startTimer (timerPeriodMs);
}

Tarn_Sequencer_Panel::~Tarn_Sequencer_Panel()
{
    // The timer stops first, so no callback touches the lights during teardown.
    stopTimer();
    processorData.removeListener (this);
    midiDrag.button->removeActionListener (&processor.getMidiMaker());

    // JUCE expects a look and feel to have no users left when it is destroyed. These controls were
    // styled by hand in the constructor and are released by hand; the play mode slider was put
    // into styledComponents instead.
    for (auto* control : std::initializer_list<juce::Component*> { &noteLock.imageSwitch, &velocityLock.imageSwitch,
                                                                   &sequencerLock.imageSwitch, &record.imageSwitch,
                                                                   randomise.button.get(), shiftRight.button.get(),
                                                                   shiftLeft.button.get(), reset.button.get(), midiDrag.button.get() })
        control->setLookAndFeel (nullptr);

    releaseStyledComponents();
}

// Starts a new transaction before the write, so that each call can be undone separately and
// doesn't join the change before it. An excluded listener isn't told of the write. Without an undo
// manager the value is still set.
void Tarn_Sequencer_Panel::setUndoably (const juce::Identifier& key, const juce::var& value, juce::ValueTree::Listener* excluded)
{
    if (auto* undo = state.undoManager)
        undo->beginNewTransaction();

    if (excluded != nullptr)
        processorData.setPropertyExcludingListener (excluded, key, value, state.undoManager);
    else
        processorData.setProperty (key, value, state.undoManager);
}

// A click flips the switch and writes its new state to the tree; the change callback then applies
// the lock. Locks are written without the undo manager, so undo doesn't bring them back or take
// them off.
void Tarn_Sequencer_Panel::initialiseStateLocks()
{
    const std::pair<KV_ImageSwitchWrapper*, juce::Identifier> locks[] {
        { &noteLock, IDs::noteLock }, { &velocityLock, IDs::velocityLock }, { &sequencerLock, IDs::sequencerLock },
    };

    for (const auto& [lock, key] : locks)
    {
        auto& lockSwitch = lock->imageSwitch;
        lockSwitch.setName (key.toString());
        lockSwitch.setClickingTogglesState (true);
        // The key is copied into the lambda because the array it comes from ends with this method.
        // The switch is a member of the panel, so a reference to it is enough.
        lockSwitch.onClick = [this, &lockSwitch, key = key] { processorData.setProperty (key, lockSwitch.getToggleState(), nullptr); };
    }
}

// Covers the steps beyond the sequence's length. The length is remembered because resized places
// the overlay again from it.
void Tarn_Sequencer_Panel::lengthChanged (float newLength)
{
    // The clamp keeps the step lookup below in range: at full length the method returns early, so
    // lastLength is then a valid index, that of the first unused step.
    lastLength = juce::jlimit (1, numSteps, (int) newLength);

    if (lastLength == numSteps)
    {
        lengthOverlay.setBounds ({});
        lengthOverlay.setVisible (false);
        return;
    }

    // For length 8 the first unused step is at 1273 + 71 * 4 = 1557, so the cover runs from 1531
    // to 2055 + 26 = 2081: centre 1806, width 550.
    const auto left = stepX (lastLength) - stepHalfWidth;
    const auto right = stepX (numSteps - 1) + stepHalfWidth;
    // A tree without this property counts as extended.
    const auto extended = (bool) processorData.getProperty (IDs::isExtended, true);
    const auto top = extended ? extendedTop : collapsedTop;
    const auto bottom = extended ? extendedBottom : collapsedBottom;
    lengthOverlay.setBounds (getCentredBounds ((left + right) / 2, (top + bottom) / 2, std::abs (right - left), bottom - top));
    lengthOverlay.setVisible (true);
}

void Tarn_Sequencer_Panel::modeChanged (float mode)
{
    // The mode arrives as a float and is compared as a whole number; both overlays show only in
    // mode 2.
    for (auto& overlay : arpeggiatorOverlays)
        overlay.setVisible ((int) mode == arpeggiatorMode);
}

void Tarn_Sequencer_Panel::timerCallback()
{
    drainStepStates();
}

// Empties the whole fifo on each tick. Changes are applied in the order they come out, so when a
// step went on and off between two ticks, its light ends in the later state.
void Tarn_Sequencer_Panel::drainStepStates()
{
    stepStates.popAll ([this] (const Tarn_StepState& change)
    {
        // The step number is used as an index, so a change outside the panel's steps is dropped.
        if (change.step >= 0 && change.step < numSteps)
            leds[(size_t) change.step].setLit (change.on);
    });
}

// Shows one of the two fader sets with its displays and hides the other. They occupy the same
// place, so exactly one may be visible. The lock overlays are worked out again here because each
// belongs to one view.
void Tarn_Sequencer_Panel::showView (bool showVelocities)
{
    velocityView = showVelocities;

    for (size_t i = 0; i < numSteps; ++i)
    {
        noteFaders[i].slider->setVisible (! velocityView);
        noteDisplays[i].setVisible (! velocityView);
        velocityFaders[i].slider->setVisible (velocityView);
        velocityDisplays[i].setVisible (velocityView);
    }

    // Setting the switch silently keeps it from writing the view back to the tree as another undo
    // step.
    viewSwitch.setValue (velocityView ? 1.0 : 0.0, juce::dontSendNotification);
    noteLockOverlay.setVisible (! velocityView && notesLocked);
    velocityLockOverlay.setVisible (velocityView && velocitiesLocked);
}

// Applies the note lock to the sequence as well as to the controls. The state is kept so that
// showView can bring the overlay back: a lock set while the velocities are showing has no visible
// cover until the view returns to the notes.
void Tarn_Sequencer_Panel::showNoteLock (bool locked)
{
    notesLocked = locked;
    processor.getSequencer().getSequence().setNoteLock (locked);
    noteLockOverlay.setVisible (! velocityView && locked);
    noteLock.imageSwitch.setToggleState (locked, juce::dontSendNotification);

    for (auto& fader : noteFaders)
        fader.slider->setEnabled (! locked);
}

// Mirrors showNoteLock for the velocities, with the overlay tied to the velocity view.
void Tarn_Sequencer_Panel::showVelocityLock (bool locked)
{
    velocitiesLocked = locked;
    processor.getSequencer().getSequence().setVelocityLock (locked);
    velocityLockOverlay.setVisible (velocityView && locked);
    velocityLock.imageSwitch.setToggleState (locked, juce::dontSendNotification);

    for (auto& fader : velocityFaders)
        fader.slider->setEnabled (! locked);
}

// Disables the children one by one and not the panel itself, since a disabled parent would also
// disable the lock switch, the one control that must keep working to undo the lock.
void Tarn_Sequencer_Panel::showSequencerLock (bool locked)
{
    sequencerLocked = locked;

    // Released, everything is enabled again: a note or velocity lock still covers its faders
    // with its overlay.
    for (auto* child : getChildren())
        child->setEnabled (! locked || child == &sequencerLock.imageSwitch);

    sequencerLockOverlay.setVisible (locked);
    sequencerLock.imageSwitch.setToggleState (locked, juce::dontSendNotification);
}

void Tarn_Sequencer_Panel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& key)
{
    // Changes in child trees arrive here too and are ignored.
    if (tree != processorData)
        return;

    // A property that has been removed reads as a void value, which turns into 0 or false: the
    // note view, or an open lock.
    const auto value = tree.getProperty (key);

    if (key == IDs::sequencerSliderView)
        showView ((int) value == 1);
    else if (key == IDs::sequencerLock)
        showSequencerLock ((bool) value);
    else if (key == IDs::sequencerPlayMode)
        playMode.slider->setValue ((double) value, juce::dontSendNotification);
    else if (key == IDs::noteLock)
        showNoteLock ((bool) value);
    else if (key == IDs::velocityLock)
        showVelocityLock ((bool) value);
}

void Tarn_Sequencer_Panel::resized()
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = (size_t) i;
        const auto x = stepX (i);
        noteDisplays[step].setBounds (getDisplayBounds (x, 1170));
        // The same bounds as the note display, since showView never shows both.
        velocityDisplays[step].setBounds (getDisplayBounds (x, 1170));
        noteFaders[step].slider->setBounds (getStepFaderBounds (x, 1304));
        velocityFaders[step].slider->setBounds (getStepFaderBounds (x, 1302));
        leds[step].setBounds (getLedBounds (x, 1445));
    }

    modeSwitch.setBounds (getCentredBounds (462, 1164, 29, 64));
    playMode.slider->setBounds (getKnobBounds (595, 1164));
    rate.slider->setBounds (getKnobBounds (528, 1270));
    noteOrder.slider->setBounds (getKnobBounds (461, 1369));
    swing.slider->setBounds (getKnobBounds (595, 1369));
    record.imageSwitch.setBounds (getButtonBounds (2133, 1167));
    reset.button->setBounds (getButtonBounds (2133, 1249));
    midiDrag.button->setBounds (getButtonBounds (2133, 1331));
    shiftRight.button->setBounds (getButtonBounds (2133, 1413));
    shiftLeft.button->setBounds (getButtonBounds (907, 1413));
    randomise.button->setBounds (getButtonBounds (907, 1169));
    length.slider->setBounds (getCentredBounds (1521, 1098, 1146, 135));
    lowerLimit.setBounds (getDisplayBounds (710, 1270));
    randomiseKey.setBounds (getCentredBounds (791, 1270, 89, 45));
    upperLimit.setBounds (getDisplayBounds (871, 1270));
    noteLock.imageSwitch.setBounds (getCentredBounds (690, 1369, 30, 30));
    velocityLock.imageSwitch.setBounds (getCentredBounds (892, 1369, 30, 30));
    viewSwitch.setBounds (getCentredBounds (791, 1369, 80, 50));
    sequencerLock.imageSwitch.setBounds (getCentredBounds (2173, 1099, 30, 30));
    viewAreas[0].setBounds (getReferenceArea (708, 1354, 54, 31));
    viewAreas[1].setBounds (getReferenceArea (820, 1354, 54, 31));
    // The two areas meet at x = 679, because 506 + 173 = 679. The mode switch, centred at 462,
    // stays outside them, so the user can still leave this mode.
    arpeggiatorOverlays[0].setBounds (getReferenceArea (679, 1080, 1527, 379));
    arpeggiatorOverlays[1].setBounds (getReferenceArea (506, 1080, 173, 154));
    // From y = 1192 to 1417, which covers the faders but leaves the step lights at 1445 in view.
    noteLockOverlay.setBounds (getReferenceArea (960, 1192, 1117, 225));
    velocityLockOverlay.setBounds (getReferenceArea (960, 1192, 1117, 225));
    // Reaches from 372 to 2206, the same right edge as the first arpeggiator overlay: 679 + 1527 =
    // 2206.
    sequencerLockOverlay.setBounds (getReferenceArea (372, 1080, 1834, 379));
    // The length overlay's place depends on the layout as well as the length, so it is worked out
    // again from the last known length.
    lengthChanged ((float) lastLength);
}

} // namespace Tarnex
