/*
 * Checks the panel that shows the selected patch's name, author, notes and tags. Selecting through
 * the library fills the labels; setTags and patchSelected are also called directly to reach long
 * tag lists and an entry that is not selected. Tags are laid out from left to right until one no
 * longer fits. Hovering over notes that are too long swaps the tag row for a label with the whole
 * text, and leaving swaps it back. The panel is made after makeManager in every test, because it
 * is built on library().
 */
#include "BrowserPatchesFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_PatchInfo.h"
#include "support/MouseEvents.h"

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_PatchInfo;

juce::StringArray tagTexts (const KVJuce_UPB_PatchInfo& info)
{
    return textsOf (info.tagLabels, [] (const auto& tag) -> const juce::Label& { return tag; });
}

struct PatchInfoTest : BrowserPatchesFixture
{
    // Calls the label's handlers directly, so no real pointer is needed. The event is the same
    // both ways; only the handler decides between entering and leaving.
    void hover (bool enter)
    {
        const auto event = makeMouseEvent (info->notesLabel, { 5.0f, 5.0f });

        if (enter)
            info->notesLabel.mouseEnter (event);
        else
            info->notesLabel.mouseExit (event);
    }

    /** The tag row with the notes on one line, no overlay. */
    bool showsTagRow() const
    {
        // Only the visibility flag is read. A tag that the layout moved past the edge still counts
        // as visible here.
        for (const auto& tag : info->tagLabels)
            if (! tag.isVisible())
                return false;

        return info->tagsCaption.isVisible() && ! info->fullNotesLabel.isVisible() && ! info->notesLabel.hideText;
    }

    // Held by the derived fixture, so it is destroyed before anything the base fixture owns.
    std::unique_ptr<KVJuce_UPB_PatchInfo> info;
};

TEST_F (PatchInfoTest, SelectingAPatchShowsItsTextsAndTagsCategoryFirst)
{
    makeManager ({ { "Warm Pad", {}, { { "author", "Ann" }, { "notes", "Slow swell" }, { "category", "Pad" },
                                       { "types", "Poly,Wide," }, { "timbres", "Warm," } } },
                   { "Empty Tags", {}, { { "category", "" }, { "types", "" }, { "timbres", "" }, { "author", "" } } } });
    info = std::make_unique<KVJuce_UPB_PatchInfo> (library());
    info->setBounds (0, 0, 900, 120);

    EXPECT_EQ (info->nameCaption.getText(), "Patch Name");
    EXPECT_EQ (info->tagsCaption.getText(), "Patch Tags");
    EXPECT_TRUE (tagTexts (*info).joinIntoString ("").isEmpty()) << "nothing before the first selection";

    library().setSelectedPatch ("Warm Pad", true);

    EXPECT_EQ (info->nameLabel.getText(), "Warm Pad");
    EXPECT_EQ (info->authorLabel.getText(), "Ann");
    EXPECT_EQ (info->notesLabel.getText(), "Slow swell");
    EXPECT_EQ (info->fullNotesLabel.getText(), "Slow swell");

    // The list is the category, an empty entry, the types and then the timbres: "Poly,Wide," fills
    // boxes 2 and 3, and "Warm," follows in box 4.
    const auto tags = tagTexts (*info);
    EXPECT_EQ (tags[0], "Pad");
    EXPECT_EQ (tags[1], "") << "entries keep only numbered types: an empty box separates the category";
    EXPECT_EQ (tags[2], "Poly");
    EXPECT_EQ (tags[3], "Wide");
    EXPECT_EQ (tags[4], "Warm");

    // The empty box is 10 pixels wide and the row runs on without overlap.
    const auto& boxes = info->tagLabels;
    EXPECT_EQ (boxes[0].getX(), 270);
    EXPECT_EQ (boxes[0].getY(), 84);
    EXPECT_EQ (boxes[0].getWidth(), (int) boxes[0].getBandWidth());
    EXPECT_GE ((float) (boxes[0].getWidth() - boxes[0].getBorderSize().getLeftAndRight()),
               boxes[0].getFont().getStringWidthFloat ("Pad")) << "the first box holds its whole text";
    EXPECT_EQ (boxes[1].getX(), boxes[0].getRight());
    EXPECT_EQ (boxes[1].getWidth(), 10);
    EXPECT_EQ (boxes[2].getX(), boxes[1].getRight());
    // Every box but the first gets 10 pixels on top of its band width, which is also why the empty
    // box is exactly 10 wide. The sum is cut to whole pixels after the addition.
    EXPECT_EQ (boxes[2].getWidth(), (int) (boxes[2].getBandWidth() + 10.0f));

    library().setSelectedPatch ("Empty Tags", true);
    EXPECT_EQ (info->nameLabel.getText(), "Empty Tags");
    EXPECT_EQ (info->authorLabel.getText(), "") << "an empty author shows nothing";
    EXPECT_TRUE (tagTexts (*info).joinIntoString ("").isEmpty()) << "no tag of the previous patch is left";
}

TEST_F (PatchInfoTest, TagsLoseTheirCommasAndOuterSpacesAndOnlyTwentyAreKept)
{
    makeManager ({});
    info = std::make_unique<KVJuce_UPB_PatchInfo> (library());

    // Together with the loop this makes 34 tags. Four come before "t0", so the last box, index 19,
    // holds "t15" and the other 14 are dropped.
    juce::StringArray tags { "Lead,", "a,b,", "  Soft  ", "" };

    for (int i = 0; i < 30; ++i)
        tags.add ("t" + juce::String (i));

    info->setTags (tags);

    const auto shown = tagTexts (*info);
    EXPECT_EQ (shown[0], "Lead");
    EXPECT_EQ (shown[1], "ab");
    EXPECT_EQ (shown[2], "Soft");
    EXPECT_EQ (shown[3], "");
    EXPECT_EQ (shown[19], "t15");
    EXPECT_EQ (shown.size(), KVJuce_UPB_PatchInfo::numTagLabels);
}

TEST_F (PatchInfoTest, TagsThatDoNotFitCompletelyAreMovedOutOfSight)
{
    makeManager ({});
    info = std::make_unique<KVJuce_UPB_PatchInfo> (library());
    info->setBounds (0, 0, 600, 100);

    juce::StringArray tags;

    for (int i = 0; i < 12; ++i)
        tags.add ("Tagname" + juce::String (i));

    info->setTags (tags);

    const auto w = info->getWidth();
    // Counts the tags inside the panel and serves as the next expected index. After the first
    // hidden tag the loop index runs ahead of it, so a later tag that is shown again fails the
    // comparison.
    int shown = 0;

    for (size_t i = 0; i < info->tagLabels.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        const auto& tag = info->tagLabels[i];

        if (tag.getX() < w)
        {
            EXPECT_EQ ((int) i, shown) << "every tag after a hidden one is hidden too";
            EXPECT_LE (tag.getRight(), w);
            ++shown;
        }
        else
        {
            // Hidden tags are parked at twice the width, x 1200 for this panel of 600, and with an
            // empty size.
            EXPECT_EQ (tag.getX(), 2 * w);
            EXPECT_TRUE (tag.getBounds().isEmpty());
        }
    }

    EXPECT_GT (shown, 1);
    EXPECT_LT (shown, tags.size());

    // The first hidden tag would have run past the edge.
    const auto& firstHidden = info->tagLabels[(size_t) shown];
    // Repeats the layout's own sum: the right edge of the last shown tag, plus the band width and
    // 10 pixels of the next, must exceed 600. Otherwise a tag was hidden that had room.
    EXPECT_GT ((float) info->tagLabels[(size_t) shown - 1].getRight() + firstHidden.getBandWidth() + 10.0f, (float) w);
}

TEST_F (PatchInfoTest, HoveringOverLongNotesShowsThemWholeInPlaceOfTheTags)
{
    const juce::String longNotes = "A slow evolving pad with a long release that rewards holding chords for a while, "
                                   "best with the mod wheel half way up and a little reverb";
    makeManager ({ { "Short", {}, { { "notes", "Brief" } } }, { "Long", {}, { { "notes", longNotes } } } });
    info = std::make_unique<KVJuce_UPB_PatchInfo> (library());
    info->setBounds (0, 0, 900, 200);

    library().setSelectedPatch ("Short", true);
    hover (true);
    EXPECT_TRUE (showsTagRow()) << "notes that fit need no overlay";
    hover (false);

    library().setSelectedPatch ("Long", true);
    hover (true);
    EXPECT_TRUE (info->fullNotesLabel.isVisible());
    EXPECT_TRUE (info->notesLabel.hideText);
    EXPECT_FALSE (info->tagsCaption.isVisible());
    EXPECT_FALSE (info->tagLabels[0].isVisible());
    EXPECT_EQ (info->fullNotesLabel.getText(), longNotes);
    EXPECT_TRUE (info->fullNotesLabel.multiLine);
    EXPECT_EQ (info->fullNotesLabel.getJustificationType(), juce::Justification (juce::Justification::topLeft));
    // Both start as true, so the false expected below has to come from the label.
    bool clicks = true, childClicks = true;
    info->fullNotesLabel.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "covering the notes must not end the hover";

    hover (false);
    EXPECT_TRUE (showsTagRow());

    // Short notes arriving while the long ones are shown: leaving still brings the tags back.
    hover (true);
    // The selection changes in the middle of a hover. The exit that follows must undo the overlay
    // although the current notes would fit and would never have opened it.
    library().setSelectedPatch ("Short", true);
    hover (false);
    EXPECT_TRUE (showsTagRow());
}

TEST_F (PatchInfoTest, ARemovedPatchEmptiesTheFieldsAndADeselectionChangesNothing)
{
    // Set up before removePatch, which moves the deleted patch's file to the trash.
    ScopedTrash trash (environment.root.root());
    makeManager ({ { "Gone", {}, { { "notes", "Old notes" }, { "author", "Bo" } } }, { "Kept" } });
    info = std::make_unique<KVJuce_UPB_PatchInfo> (library());
    info->setBounds (0, 0, 900, 120);

    library().setSelectedPatch ("Gone", true);

    // A copy with the flag cleared, passed straight to the panel, leaves the library's own
    // selection on "Gone".
    auto deselected = library().findEntry ("Kept").createCopy();
    deselected.setProperty (KVJuce_UPB_IDs::selected, false, nullptr);
    info->patchSelected (deselected);
    EXPECT_EQ (info->nameLabel.getText(), "Gone") << "an entry that is not selected is not shown";

    library().removePatch ("Gone");
    ASSERT_FALSE (library().findEntry ("Gone").isValid());

    EXPECT_EQ (info->nameLabel.getText(), "");
    EXPECT_EQ (info->authorLabel.getText(), "");
    EXPECT_EQ (info->notesLabel.getText(), "");
    EXPECT_TRUE (tagTexts (*info).joinIntoString ("").isEmpty());
    EXPECT_EQ (info->fullNotesLabel.getText(), "Old notes") << "until the next selection";
}

} // namespace
} // namespace korvane::test
