/*
 * Assembles the sequencer section and connects its parts. The three mode buttons share one host
 * parameter with the values 0, 1 and 2, the same one the controls strip listens to, so a click
 * reaches the strip through the parameter and not through this class. Step values live in the
 * stage's tree; the constructor announces them again once the widgets exist, and resetPattern has
 * the stage reset them before it resets what the widgets hold.
 */
#include "dunmoor/sequencer-view/SequencerPanel.h"

#include "dunmoor/sequencer-view/SequencerControls.h"
#include "dunmoor/sequencer-view/StepEditor.h"
#include "dunmoor/sequencer-view/DesignBounds.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Components
{

namespace
{
constexpr float glassOpacity = 0.45f;

juce::Image translucent (juce::Image image, float alpha)
{
    if (! image.isValid())
        return image;

    // A juce::Image refers to shared pixels, so fading it without a copy would fade it for every
    // other holder. The conversion gives an image without transparency the alpha channel that
    // multiplyAllAlphas needs.
    auto copy = image.createCopy().convertedToFormat (juce::Image::ARGB);
    copy.multiplyAllAlphas (alpha);
    return copy;
}
} // namespace

ModeCover::ModeCover (float corner) : cornerSize (corner)
{
    setName ("mode cover");
}

void ModeCover::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Colours::shade));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

Sequencer::Sequencer (Parameters& parameters, juce::ValueTree& perInstanceSettings, Stages::SequencerStage* sequencerStage)
    : stage (sequencerStage),
      controls (std::make_unique<Controls> (parameters, sequencerStage)),
      editor (std::make_unique<Editor> (parameters, perInstanceSettings, sequencerStage)),
      arpeggiatorButton ("SequencerArpSeqMode", parameters.getValueTreeState(), "Buttons/sequencer-arp.png", 0, true),
      offButton ("SequencerArpSeqMode", parameters.getValueTreeState(), "Buttons/sequencer-off.png", 1, true),
      sequencerButton ("SequencerArpSeqMode", parameters.getValueTreeState(), "Buttons/sequencer-seq.png", 2, true),
      padlock (SettingsIds::seqLock, &perInstanceSettings, "Buttons/padlock.png", 1, false),
      lockOverlay (padlock, nullptr, 8.0f)
{
    setName ("sequencer");
    modeBackground.setImage (loadImage ("Backgrounds/sequencer-mode.png"));
    modeBackground.setInterceptsMouseClicks (false, false);
    screenGlass.setImage (translucent (loadImage ("Backgrounds/sequencer-screen.png"), glassOpacity));
    screenGlass.setInterceptsMouseClicks (false, false);
    arpeggiatorButton.setName ("SequencerArpSeqMode");
    offButton.setName ("SequencerArpSeqMode");
    sequencerButton.setName ("SequencerArpSeqMode");
    padlock.setName ("seqLock");
    lockOverlay.setName ("lock overlay");

    addAndMakeVisible (modeBackground);
    addAndMakeVisible (*controls);
    addAndMakeVisible (*editor);
    addAndMakeVisible (arpeggiatorButton);
    addAndMakeVisible (offButton);
    addAndMakeVisible (sequencerButton);
    // Added after the controls, editor and mode buttons, so the faded picture is drawn over them;
    // they stay usable because it ignores clicks.
    addAndMakeVisible (screenGlass);
    addAndMakeVisible (padlock);
    // The lock overlay is added later and would otherwise cover the padlock, leaving no way to
    // click it and unlock.
    padlock.setAlwaysOnTop (true);
    addChildComponent (lockOverlay);

    // Every tree-bound widget shows the stored pattern at once.
    auto& state = stage->getState();
    // Nothing is changed here: each property is only announced again, so listeners take over its
    // present value as if it had just been set.
    for (int i = 0; i < state.getNumProperties(); ++i)
        state.sendPropertyChangeMessage (state.getPropertyName (i));

    // Capturing this is sound because the button belongs to the controls, which this panel owns.
    controls->getResetButton().onClick = [this] { resetPattern(); };

    // The stored lock is shown without a notification, since restoring it is not a change.
    padlock.setToggleState ((bool) perInstanceSettings[SettingsIds::seqLock], juce::dontSendNotification);
    lockOverlay.setVisible ((bool) perInstanceSettings[SettingsIds::seqLock]);
}

// Defined here, where Controls and Editor are complete types, as unique_ptr needs in order to
// delete them.
Sequencer::~Sequencer() = default;

void Sequencer::resetPattern()
{
    stage->resetSteps();

    for (auto* column : editor->getColumns())
    {
        // The notification is asynchronous, so the slider's listeners hear of octave 4 after this
        // method has returned.
        column->getOctaveSlider().setValue (4.0, juce::sendNotificationAsync);

        // The remembered length is a member of the slider itself, so it is set here for each note.
        for (auto* note : column->getNotes())
            note->getLengthSlider().rememberedLength = 100.0;
    }
}

void Sequencer::resized()
{
    namespace L = Layout::Sequencer;
    modeBackground.setBounds (SequencerComponents::toBounds (L::modePlate));
    controls->setBounds (SequencerComponents::toBounds (L::controlsStrip));
    editor->setBounds (SequencerComponents::toBounds (L::editor));
    // The buttons form a row inside the plate: with 8 pixels of inset, widths of 46 and gaps of 6,
    // they start at 8, 60 and 112 from its left edge.
    arpeggiatorButton.setBounds (L::modePlate.x + 8, L::modePlate.y + 8, 46, 32);
    offButton.setBounds (arpeggiatorButton.getRight() + 6, arpeggiatorButton.getY(), 46, 32);
    sequencerButton.setBounds (offButton.getRight() + 6, arpeggiatorButton.getY(), 46, 32);
    screenGlass.setBounds (getLocalBounds());
    padlock.setBounds (editor->getBounds().getPosition().x + 200, editor->getY() + 8, 16, 16);
    // Spans from the left edge of the controls to the right edge of the editor, at the editor's
    // height, so one cover locks both.
    lockOverlay.setBounds (controls->getX(), editor->getY(), editor->getRight() - controls->getX(), editor->getHeight());
}

} // namespace Dunmoor::Components
