#include "gui/browser-earlier/KVJuce_UPB_PatchInfo.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

#include <cmath>

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace ids = KVJuce_UPB_IDs;

KVJuce_UPB_PatchInfo::KVJuce_UPB_PatchInfo (KVJuce_UPB_MDL_Manager& lib) : library (&lib)
{
    const auto addPair = [this] (UnderlinedLabel& caption, InfoLabel& field, const juce::String& text)
    {
        caption.setVisible (true);
        addAndMakeVisible (caption);
        caption.setText (text, juce::dontSendNotification);
        caption.setFont (KVJuce_UPB_getOswaldFont());

        field.setVisible (true);
        addAndMakeVisible (field);
        field.setFont (KVJuce_UPB_getSintonyFont());
    };

    addPair (nameCaption, nameLabel, "Patch Name");
    addPair (authorCaption, authorLabel, "Patch Author");
    addPair (notesCaption, notesLabel, "Patch Notes");

    addAndMakeVisible (tagsCaption);
    tagsCaption.setText ("Patch Tags", juce::dontSendNotification);
    tagsCaption.setFont (KVJuce_UPB_getOswaldFont());

    for (auto& tag : tagLabels)
    {
        addAndMakeVisible (tag);
        tag.setFont (KVJuce_UPB_getSintonyFont());
    }

    notesLabel.hoverCallbacksEnabled = true;
    notesLabel.onMouseEnter = [this] { if (notesOverflow()) showFullNotes (true); };
    // Leaving ends an overlay that is open even when the notes have changed under the mouse
    // (a program change), so the tag row never stays hidden.
    notesLabel.onMouseExit = [this] { if (notesOverflow() || fullNotesLabel.isVisible()) showFullNotes (false); };

    // It covers the notes field while shown, so it must not take the hover away from it.
    addChildComponent (fullNotesLabel);
    fullNotesLabel.setFont (KVJuce_UPB_getSintonyFont());
    fullNotesLabel.setInterceptsMouseClicks (false, false);
    fullNotesLabel.multiLine = true;
    fullNotesLabel.setJustificationType (juce::Justification::topLeft);

    library->addListener (this);
}

KVJuce_UPB_PatchInfo::~KVJuce_UPB_PatchInfo()
{
    cancelPendingUpdate();
    library->removeListener (this);
}

void KVJuce_UPB_PatchInfo::paint (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

void KVJuce_UPB_PatchInfo::resized()
{
    nameCaption.setBoundsRelative (0.025f, 0.0f, 0.275f, 0.2f);
    nameLabel.setBoundsRelative (0.025f, 0.2f, 0.275f, 0.25f);
    notesCaption.setBoundsRelative (0.3f, 0.0f, 0.4f, 0.2f);
    notesLabel.setBoundsRelative (0.3f, 0.2f, 0.55f, 0.25f);
    fullNotesLabel.setBoundsRelative (0.3f, 0.1f, 0.55f, 0.95f);
    authorCaption.setBoundsRelative (0.025f, 0.5f, 0.275f, 0.2f);
    authorLabel.setBoundsRelative (0.025f, 0.7f, 0.275f, 0.25f);
    tagsCaption.setBoundsRelative (0.3f, 0.5f, 0.4f, 0.2f);

    // The tag boxes flow left to right on one row; the first that does not fit and every one
    // after it go out of sight.
    const auto w = getWidth(), h = getHeight();
    const auto y = (int) ((float) h * 0.7f), height = (int) ((float) h * 0.25f);
    // The row starts where the author box ends (its relative bounds round either way).
    tagLabels[0].setBounds (authorLabel.getRight(), y, (int) tagLabels[0].getBandWidth(), height);

    for (size_t i = 1; i < tagLabels.size(); ++i)
    {
        const auto left = tagLabels[i - 1].getRight();
        const auto band = tagLabels[i].getBandWidth();

        if ((float) left + band + 10.0f <= (float) w)
            tagLabels[i].setBounds (left, y, (int) (band + 10.0f), height);
        else
            tagLabels[i].setBoundsRelative (2.0f, 0.7f, 0.0f, 0.0f);
    }
}

void KVJuce_UPB_PatchInfo::handleAsyncUpdate()
{
    for (auto* child : getChildren())
        child->repaint();

    resized();
}

void KVJuce_UPB_PatchInfo::patchSelected (juce::ValueTree& entry)
{
    if ((bool) entry[ids::selected])
        displayEntry (entry);
}

void KVJuce_UPB_PatchInfo::libraryChanged (juce::ValueTree&)
{
    clear();
}

void KVJuce_UPB_PatchInfo::clear()
{
    for (auto* field : { &nameLabel, &authorLabel, &notesLabel })
        field->setText ({}, juce::dontSendNotification);

    for (auto& tag : tagLabels)
        tag.setText ({}, juce::dontSendNotification);
}

void KVJuce_UPB_PatchInfo::displayEntry (const juce::ValueTree& entry)
{
    clear();

    nameLabel.setText (entry[ids::name].toString(), juce::dontSendNotification);
    authorLabel.setText (entry[ids::author].toString(), juce::dontSendNotification);
    notesLabel.setText (entry[ids::notes].toString(), juce::dontSendNotification);
    fullNotesLabel.setText (entry[ids::notes].toString(), juce::dontSendNotification);

    // The plain "types" is asked for even though entries keep only the numbered ones: its
    // empty box is the gap between the category and the first type.
    juce::StringArray tags { entry[ids::category].toString(), entry[ids::types].toString() };

    for (const auto& key : { ids::types, ids::timbres })
        for (int n = 0; n < 10; ++n)
            if (const auto numbered = ids::numbered (key, n); entry.hasProperty (numbered))
                tags.add (entry[numbered].toString());

    setTags (tags);
}

void KVJuce_UPB_PatchInfo::setTags (const juce::StringArray& tags)
{
    for (int i = 0; i < juce::jmin (tags.size(), numTagLabels); ++i)
        tagLabels[(size_t) i].setText (tags[i].removeCharacters (",").trim(), juce::dontSendNotification);

    resized();
}

bool KVJuce_UPB_PatchInfo::notesOverflow() const
{
    const auto textWidth = (int) std::ceil (notesLabel.getFont().getStringWidthFloat (notesLabel.getText()));
    return textWidth > notesLabel.getWidth();
}

void KVJuce_UPB_PatchInfo::showFullNotes (bool show)
{
    fullNotesLabel.setVisible (show);
    notesLabel.hideText = show;
    notesLabel.repaint();
    tagsCaption.setVisible (! show);

    for (auto& tag : tagLabels)
        tag.setVisible (! show);
}

} // namespace tarnex_forms
} // namespace korvane::gui
