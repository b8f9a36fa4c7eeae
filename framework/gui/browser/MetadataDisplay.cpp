/*
 * Fills a panel of labels from a library entry and swaps the one-line notes for a full-text
 * overlay on hover. A selected entry runs from patchSelected to showEntry, which clears the
 * labels, writes name, author and notes, then hands the tags to setTags, and that lays everything
 * out again. The hover callbacks and showEntry both end in showFullNotes, which reads the text of
 * fullNotesLabel to decide whether the overlay is needed, so that text has to be set first. Tag
 * positions depend on measured text widths, so a change of tag text or font must be followed by
 * resized.
 */
#include "gui/browser/MetadataDisplay.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{
namespace
{
    // Truncates towards zero, so fractions of a length that add up to 1 can fall a few pixels
    // short of it.
    int part (int length, float fraction) { return static_cast<int> (fraction * (float) length); }

    // Appends the index to the key's text: a key "abc" with index 3 gives "abc3".
    juce::Identifier numbered (const juce::Identifier& key, int index) { return key.toString() + juce::String (index); }
} // namespace

MetadataDisplay::MetadataDisplay (MDL_Manager& lib)
    : library (lib)
{
    const std::pair<UnderlinedLabel*, InfoLabel*> rows[] {
        { &nameHeading, &nameLabel }, { &authorHeading, &authorLabel }, { &notesHeading, &notesLabel }
    };
    // Matched to rows by index; keep both in the same order.
    const char* headings[] { "Patch Name", "Patch Author", "Patch Notes" };

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        rows[i].first->setText (headings[i], juce::sendNotification);
        addAndMakeVisible (rows[i].first);
        addAndMakeVisible (rows[i].second);
    }

    tagsHeading.setText ("Patch Tags", juce::dontSendNotification);
    addAndMakeVisible (tagsHeading);

    for (auto& tag : tagLabels)
        addAndMakeVisible (tag);

    notesLabel.hoverEnabled = true;
    notesLabel.onMouseEnter = [this] { showFullNotes (true); };
    notesLabel.onMouseExit = [this] { showFullNotes (false); };

    addChildComponent (fullNotesLabel);
    // The overlay covers notesLabel. If it took the mouse, notesLabel would get an exit as soon as
    // the overlay appeared, and that would hide it again.
    fullNotesLabel.setInterceptsMouseClicks (false, false);
    fullNotesLabel.multiLine = true;
    fullNotesLabel.setJustificationType (juce::Justification::topLeft);

    library.addListener (this);
}

MetadataDisplay::~MetadataDisplay()
{
    // The library is only referenced here, so it must not be left with a pointer to a destroyed
    // listener.
    library.removeListener (this);
}

void MetadataDisplay::patchSelected (juce::ValueTree& entry)
{
    // An entry that is not flagged as selected leaves the current display as it is.
    if ((bool) entry[ids::selected])
        showEntry (entry);
}

void MetadataDisplay::showEntry (const juce::ValueTree& entry)
{
    // Needed because setTags writes only as many labels as there are tags; the rest would keep the
    // previous patch's texts.
    clearLabels();
    nameLabel.setText (entry[ids::name].toString(), juce::sendNotification);
    authorLabel.setText (entry[ids::author].toString(), juce::sendNotification);

    const auto notes = entry[ids::notes].toString();
    setNotesText (notes);
    fullNotesLabel.setText (notes, juce::sendNotification);

    // These two come first even when empty. Up to ten numbered types and ten timbres follow, 22 in
    // all, of which setTags shows the first 20.
    juce::StringArray tags { entry[ids::category].toString(), entry[ids::types].toString() };

    for (const auto* key : { &ids::types, &ids::timbres })
        for (int i = 0; i < 10; ++i)
            if (const auto property = numbered (*key, i); entry.hasProperty (property))
                tags.add (entry[property].toString());

    setTags (tags);
    // With the mouse already resting on the notes no new enter event comes, so the overlay is
    // decided again for the new text.
    showFullNotes (notesLabel.isMouseOver());
}

void MetadataDisplay::setNotesText (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    notesLabel.setText (lines.isEmpty() ? juce::String() : lines[0], juce::sendNotification);
}

void MetadataDisplay::clearLabels()
{
    nameLabel.setText ({}, juce::sendNotification);
    authorLabel.setText ({}, juce::sendNotification);
    setNotesText ({});

    for (auto& tag : tagLabels)
        tag.setText ({}, juce::dontSendNotification);
}

void MetadataDisplay::setTags (const juce::StringArray& tags)
{
    for (int i = 0; i < juce::jmin (tags.size(), maxTags); ++i)
        tagLabels[(size_t) i].setText (tags[i].removeCharacters (",").trim(), juce::dontSendNotification);

    resized();
}

bool MetadataDisplay::notesShowWhole() const
{
    // More than one line never shows whole in the one-line label, however short the first.
    const auto fullText = fullNotesLabel.getText();
    const auto firstLineFits = notesLabel.getTextWidth() <= (float) (notesLabel.getWidth() - notesLabel.getBorderSize().getRight());
    return firstLineFits && juce::StringArray::fromLines (fullText).size() <= 1;
}

void MetadataDisplay::showFullNotes (bool show)
{
    if (lookAndFeel == nullptr)
        return;

    const auto full = show && ! notesShowWhole();
    fullNotesLabel.setVisible (full);
    // Only the text is hidden: notesLabel must stay visible to receive the mouse exit that closes
    // the overlay.
    notesLabel.textHidden = full;
    notesLabel.repaint();
    tagsHeading.setVisible (! full);

    for (auto& tag : tagLabels)
        tag.setVisible (! full);
}

void MetadataDisplay::applyLookAndFeel()
{
    if (lookAndFeel == nullptr)
        return;

    fullNotesLabel.setFont (lookAndFeel->getRegularFont());

    for (auto* heading : { &nameHeading, &authorHeading, &notesHeading, &tagsHeading })
        heading->setFont (lookAndFeel->getHeadingFont());

    for (auto* label : { &nameLabel, &authorLabel, &notesLabel })
        label->setFont (lookAndFeel->getRegularFont());

    for (auto& tag : tagLabels)
        tag.setFont (lookAndFeel->getRegularFont());

    // The labels measure their texts with it; the tags are laid out by those widths.
    for (auto* label : { &nameLabel, &authorLabel, &notesLabel, &fullNotesLabel })
        label->lookAndFeel = lookAndFeel;

    for (auto& tag : tagLabels)
        tag.lookAndFeel = lookAndFeel;

    resized();
}

void MetadataDisplay::repaintLabels()
{
    for (auto* child : getChildren())
        child->repaint();

    // A repaint alone would leave the tags placed by their old text widths.
    resized();
}

void MetadataDisplay::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Left column: name and author.
    const auto c = juce::jmin (w, part (w, 0.3f));
    // For example, a width of 1000 gives a column of 300 with a margin of 25, leaving 275 for the
    // labels.
    const auto m = juce::jmin (c, part (w, 0.025f));
    const auto lw = c - m;
    auto y = 0;
    const auto place = [&y, h, m, lw] (juce::Component* label, float fraction)
    {
        const auto size = juce::jmin (h - y, part (h, fraction));
        if (label != nullptr)
            label->setBounds (m, y, lw, size);
        // Advances for a null label too, which makes an empty gap.
        y += size;
    };

    place (&nameHeading, 0.2f);
    place (&nameLabel, 0.25f);
    place (nullptr, 0.05f);
    place (&authorHeading, 0.2f);
    place (&authorLabel, 0.25f);

    // Right part: notes over the tags.
    const auto x0 = juce::jmin (w, part (w, 0.3f));
    const auto e = part (w, 0.15f);
    const auto rw = w - x0 - juce::jmin (w - x0, e);
    const auto tw = rw - juce::jmin (rw, e);
    const auto q = part (h, 0.25f);
    const auto headingH = juce::jmin (h, part (h, 0.2f));

    notesLabel.setBounds (x0, part (h, 0.2f), rw, q);
    fullNotesLabel.setBounds (x0, part (h, 0.1f), rw, part (h, 0.95f));
    notesHeading.setBounds (x0, 0, tw, headingH);
    const auto tagsY = headingH + juce::jmin (h - headingH, part (h, 0.3f));
    tagsHeading.setBounds (x0, tagsY, tw, juce::jmin (h - tagsY, part (h, 0.2f)));

    // Tags in one row; from the first that would pass the right edge on, out of sight.
    auto x = part (w, 0.3f);
    auto hidden = false;

    for (size_t i = 0; i < tagLabels.size(); ++i)
    {
        auto& tag = tagLabels[i];
        const auto width = static_cast<int> (tag.getRequiredWidth()) + 10;
        // The first tag is placed however wide it is. Once one fails, all later ones stay hidden,
        // even a narrower one that would fit: at width 1000 with x at 920, a tag of 260 fails and
        // a following one of 30 is dropped too.
        hidden = hidden || (i > 0 && x + width > w);

        if (hidden)
        {
            // Moved outside the panel instead of made invisible, because showFullNotes sets the
            // visibility of every tag and would bring it back.
            tag.setBounds (2 * w, 2 * h, 0, 0);
            continue;
        }

        tag.setBounds (x, part (h, 0.7f), width, q);
        x += width;
    }
}

} // namespace korvane::upb
