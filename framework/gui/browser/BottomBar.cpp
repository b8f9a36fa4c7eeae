/*
 * Lays out the browser's bottom bar, switches its buttons between browsing, saving and close-only
 * sets, and connects the audition controls to their state. A click on the audition toggle just
 * writes a property of the shared GUI tree; the tree's listener then sets the toggle and the
 * processor, so a change made elsewhere takes the same path. The note selector bypasses the tree
 * and writes its value straight into the processor. The constructor starts in the browsing set;
 * until setGuiProperties supplies a tree, toggle clicks do not reach the processor.
 */
#include "gui/browser/BottomBar.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::upb
{
namespace
{
    constexpr int middleC = 60;

    // The cast drops the fraction, so 12.5 gives 12, and negative values become 0; the layout code
    // relies on sizes that are not negative.
    int truncated (float v) { return juce::jmax (0, static_cast<int> (v)); }
} // namespace

void AltButton::mouseMove (const juce::MouseEvent& e)
{
    quickSaveMode = e.mods.isCtrlDown();
    setButtonText (quickSaveMode ? "Quick Save" : "Save");
    juce::TextButton::mouseMove (e);
}

void AltButton::mouseExit (const juce::MouseEvent& e)
{
    quickSaveMode = false;
    setButtonText ("Save");
    juce::TextButton::mouseExit (e);
}

NoteSelector::NoteSelector()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setRange (0.0, 127.0, 1.0);
    setVelocityBasedMode (false);
    setVelocityModeParameters (1.0, 0, 0.0, true, juce::ModifierKeys::shiftModifier);
    setDoubleClickReturnValue (true, middleC, juce::ModifierKeys::altModifier);
    setValue (middleC, juce::dontSendNotification);
}

juce::String NoteSelector::noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

// Item ids are the note plus 1, because a menu reports 0 when it is dismissed. Octave 4 starts at
// 12 * 5 = 60 and ends at 71; octave 9 stops at 127, after eight notes.
juce::PopupMenu NoteSelector::buildMenu() const
{
    juce::PopupMenu menu;

    for (int octave = -1; octave <= 9; ++octave)
    {
        juce::PopupMenu notes;

        for (int note = 12 * (octave + 1); note < juce::jmin (128, 12 * (octave + 2)); ++note)
            notes.addItem (note + 1, juce::MidiMessage::getMidiNoteName (note, true, false, 4), true, note + 1 == tickedItemId);

        menu.addSubMenu ("Octave " + juce::String (octave), notes);
    }

    return menu;
}

void NoteSelector::itemChosen (int id)
{
    if (id < 1)
        return;

    tickedItemId = id;
    // The notification is synchronous, so onValueChange has run before this returns; choosing the
    // note already set sends none.
    setValue (id - 1, juce::sendNotificationSync);
}

void NoteSelector::paint (juce::Graphics& g)
{
    if (lookAndFeel == nullptr)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto down = isMouseButtonDown();
    lookAndFeel->drawRoundedButton (g, *this, isMouseOver(), down);

    const auto font = lookAndFeel->getHeadingFont().withHeight (
        juce::jmin ((float) h, static_cast<float> (static_cast<int> ((float) h * 0.8f)) * lookAndFeel->fontScale));
    auto colour = findColour (down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (! isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    // At 70 by 40 with a fontScale of 1 the font is 32 high, e is 4 and i is the smaller of 12 and
    // 19, which leaves 46 pixels for the name.
    const auto e = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto i = juce::jmin (juce::jmin (w, h) / 4 + 2, juce::roundToInt (font.getHeight() * 0.6f));

    if (w - 2 * i <= 0)
        return;

    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (getTextFromValue (getValue()), i, e, w - 2 * i, h - 2 * e, juce::Justification::centred, 2);
}

void NoteSelector::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        // The menu outlives this call, so the selector may be deleted before an item is picked;
        // the safe pointer then reads null and the choice is dropped.
        juce::Component::SafePointer<NoteSelector> safe (this);
        buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (getParentComponent()),
                                   [safe] (int id) { if (safe != nullptr) safe->itemChosen (id); });
    }
}

BottomBar::AuditionComponent::AuditionComponent (AuditionProcessor& processor)
    : auditionProcessor (processor)
{
    auditionToggle.setClickingTogglesState (true);
    addAndMakeVisible (auditionToggle);
    addAndMakeVisible (noteButton);
    noteButton.onValueChange = [this] { auditionProcessor.note = static_cast<int> (noteButton.getValue()); };

    // A stored note is shown and ticked; a negative one leaves the selector at 60 and the
    // processor's note untouched.
    if (auditionProcessor.note >= 0)
        noteButton.itemChosen (auditionProcessor.note + 1);
}

void BottomBar::AuditionComponent::paint (juce::Graphics& g)
{
    auto* lf = dynamic_cast<LookAndFeel*> (&getLookAndFeel());

    if (lf == nullptr)
        return;

    juce::TextButton sizing;
    const auto width = juce::jmin (getWidth(), getWidth() / 2);
    g.setColour (juce::Colours::white);
    g.setFont (LookAndFeel::fitToWidth (lf->getTextButtonFont (sizing, getHeight()), "Audition", (float) width));
    g.drawText ("Audition", 0, 0, width, getHeight(), juce::Justification::centredRight, false);
}

// Packs the right half from the right edge: note selector, gap, square toggle, each cut to the
// width still free. For 200 by 40, m is 6 and inner 28; the selector takes 49 pixels at x 151, the
// gap 7, and the toggle 28 at x 116.
void BottomBar::AuditionComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto left = juce::jmin (w, w / 2);
    const auto m = truncated ((float) h * 0.15f);
    const auto inner = juce::jmax (0, h - 2 * m);
    const auto noteWidth = juce::jmin (truncated ((float) inner * 1.75f), w - left);
    noteButton.setBounds (w - noteWidth, m, noteWidth, inner);

    auto remaining = w - left - noteWidth;
    const auto gap = juce::jmin (truncated ((float) inner * 0.25f), remaining);
    remaining -= gap;
    const auto side = juce::jmin (inner, remaining);
    auditionToggle.setBounds (w - noteWidth - gap - side, m, side, side);
}

BottomBar::BottomBar (AuditionProcessor& auditionProcessor)
    : audition (auditionProcessor)
{
    for (auto* button : { &prevButton, &nextButton, &initPatchButton, &randomButton })
        addAndMakeVisible (*button);

    addAndMakeVisible (audition);

    if (offersProgramChange())
        addAndMakeVisible (progChangeButton);

    addAndMakeVisible (closeButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (clearBoxesButton);

    for (auto* button : { &prevButton, &nextButton, &initPatchButton, &randomButton, &progChangeButton,
                          &closeButton, static_cast<juce::TextButton*> (&saveButton), &clearBoxesButton })
        button->setName (button->getButtonText());

    audition.auditionToggle.onClick = [this]
    {
        if (guiProperties != nullptr)
            guiProperties->setProperty (ids::auditionModeActive, audition.auditionToggle.getToggleState(), nullptr);
    };
    audition.auditionToggle.setName ("Audition");
    // Called from the constructor, this runs BottomBar's own version even when a derived class
    // overrides it.
    showBrowseControls();
}

BottomBar::~BottomBar()
{
    if (guiProperties != nullptr)
        guiProperties->removeListener (this);
}

bool BottomBar::offersProgramChange()
{
    return juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_VST3;
}

void BottomBar::setGuiProperties (std::shared_ptr<juce::ValueTree> properties)
{
    if (guiProperties != nullptr)
        guiProperties->removeListener (this);

    guiProperties = std::move (properties);

    if (guiProperties == nullptr)
        return;

    // Listeners belong to this ValueTree object, not to the data it refers to, so the bar has to
    // hold the shared object itself and not a copy of the tree.
    guiProperties->addListener (this);

    // Replaying each property through the listener picks up the present state; if the audition
    // property is missing, the toggle stays as it is.
    for (int i = 0; i < guiProperties->getNumProperties(); ++i)
        valueTreePropertyChanged (*guiProperties, guiProperties->getPropertyName (i));
}

void BottomBar::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Changes in child trees are reported here too, so the tree itself is compared as well as the
    // property.
    if (property != ids::auditionModeActive || guiProperties == nullptr || tree != *guiProperties)
        return;

    const auto active = (bool) tree[property];
    // No notification is sent, so onClick does not write the property again.
    audition.auditionToggle.setToggleState (active, juce::dontSendNotification);
    audition.setAuditionActive (active);
}

void BottomBar::showBrowseControls()
{
    for (juce::Component* c : { static_cast<juce::Component*> (&randomButton), static_cast<juce::Component*> (&audition),
                                static_cast<juce::Component*> (&initPatchButton), static_cast<juce::Component*> (&nextButton),
                                static_cast<juce::Component*> (&prevButton) })
        c->setVisible (true);

    progChangeButton.setVisible (offersProgramChange());
    saveButton.setVisible (false);
    clearBoxesButton.setVisible (false);
}

void BottomBar::showSaveControls()
{
    randomButton.setVisible (false);
    audition.setVisible (false);
    progChangeButton.setVisible (false);

    for (auto* button : { static_cast<juce::TextButton*> (&saveButton), &clearBoxesButton, &initPatchButton, &nextButton, &prevButton })
        button->setVisible (true);
}

void BottomBar::showCloseOnly()
{
    audition.setVisible (false);

    for (auto* button : { &randomButton, &progChangeButton, static_cast<juce::TextButton*> (&saveButton), &clearBoxesButton,
                          &initPatchButton, &nextButton, &prevButton })
        button->setVisible (false);
}

void BottomBar::paint (juce::Graphics& g)
{
    const auto ground = findColour (juce::ResizableWindow::backgroundColourId);
    const auto darker = [] (juce::uint8 c) { return static_cast<juce::uint8> (static_cast<float> (c) * 0.8f); };
    g.setColour (juce::Colour (darker (ground.getRed()), darker (ground.getGreen()), darker (ground.getBlue()), ground.getAlpha()));
    g.fillRect (getLocalBounds().expanded (1));
}

void BottomBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto v = truncated ((float) h * 0.25f);
    const auto ch = juce::jmax (0, h - 2 * v);
    const auto u = truncated ((float) w * 0.1f);
    const auto g = truncated ((float) w * 0.0125f);
    const auto n = truncated ((float) w * 0.0375f);
    const auto q = truncated ((float) w * 0.28f);
    const auto b = juce::jmax (0, u - 2 * g);
    const auto place = [v, ch] (juce::Component& c, int x, int width) { c.setBounds (x, v, juce::jmax (0, width), ch); };

    // For 1000 by 40, u is 100, g 12, n 37 and b 76, so Init Patch starts at 12, Prev at 100, Next
    // at 137, Close at 466, Random at 812 and Prog Change at 912.
    place (initPatchButton, g, b);
    place (prevButton, u, n);
    place (nextButton, u + n, n);
    place (closeButton, u + 2 * n + q + g, b);
    place (progChangeButton, w - u + g, b);
    place (randomButton, w - 2 * u + g, b);
    // The audition slot is widened to the left by half a button: in that example x is 674 instead
    // of 712, while the right edge stays at 788.
    const auto auditionX = w - 3 * u + g - b / 2;
    place (audition, auditionX, w - 3 * u + g + b - auditionX);
    // These two reuse the slots of buttons that showSaveControls hides.
    saveButton.setBounds (progChangeButton.getBounds());
    clearBoxesButton.setBounds (randomButton.getBounds());
}

} // namespace korvane::upb
