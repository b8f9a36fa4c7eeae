/*
 * Checks the panel that shows a patch's name, author, notes and tags. The fixture opens a browser
 * over a one-patch library, fixes the panel's size and feeds it hand-built entry trees directly,
 * so the texts under test come from the tree and not from a loaded patch. An entry has to carry
 * the selected flag before the panel takes it over. The tests then read the panel's labels for
 * position, text, overflow and visibility.
 */
#include "BrowserFixture.h"

namespace korvane::upb
{
namespace
{

struct DisplayFixture : test::BrowserFixture
{
    void SetUp() override
    {
        makeLibrary ({ "Init" });
        browser = openBrowser();
        // The expected bounds below hold for this size, which is set on the panel itself after the
        // browser opened; a 1000 by 500 browser gives the panel just half that width.
        display().setSize (1000, 100);
    }

    MetadataDisplay& display() { return browser->getMetadataDisplay(); }

    void show (juce::ValueTree entry)
    {
        // The panel ignores an entry without this flag. A ValueTree is a shared handle, so the
        // flag also lands on the caller's tree.
        entry.setProperty (ids::selected, true, nullptr);
        display().patchSelected (entry);
    }

    static juce::ValueTree entry (const juce::String& notes = {})
    {
        juce::ValueTree e (ids::patchEntry);
        e.setProperty (ids::name, "Warm Keys", nullptr).setProperty (ids::author, "Someone", nullptr)
         .setProperty (ids::notes, notes, nullptr).setProperty (ids::category, "Keys", nullptr);
        // The trailing comma adds no empty tag: "Pad,Lead," ends up as the two labels Pad and
        // Lead.
        MDL_Manager::splitTagList (e, "Pad,Lead,", ids::types);
        MDL_Manager::splitTagList (e, "Warm,", ids::timbres);
        return e;
    }

    std::unique_ptr<test::Browser> browser;
};

TEST_F (DisplayFixture, A1000By100DisplayPlacesItsLabels)
{
    auto& d = display();
    // The full-notes label spans y 10 to 105 and so lies over the notes label, the tags heading
    // and the tag row at y 70. That is why showing it has to hide the tags.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] {
        { &d.nameHeading, { 25, 0, 275, 20 } },    { &d.nameLabel, { 25, 20, 275, 25 } },
        { &d.authorHeading, { 25, 50, 275, 20 } }, { &d.authorLabel, { 25, 70, 275, 25 } },
        { &d.notesLabel, { 300, 20, 550, 25 } },   { &d.fullNotesLabel, { 300, 10, 550, 95 } },
        { &d.notesHeading, { 300, 0, 400, 20 } },  { &d.tagsHeading, { 300, 50, 400, 20 } },
    };

    for (const auto& [label, bounds] : expected)
    {
        SCOPED_TRACE (label->getName() + " " + bounds.toString());
        EXPECT_EQ (label->getBounds(), bounds);
    }

    // Only the position and height are fixed; a tag's width follows its text and font.
    EXPECT_EQ (d.tagLabels[0].getPosition(), juce::Point<int> (300, 70));
    EXPECT_EQ (d.tagLabels[0].getHeight(), 25);
}

TEST_F (DisplayFixture, TagsFollowCategoryTheUnnumberedTypesThenTypesAndTimbres)
{
    show (entry());
    auto& tags = display().tagLabels;
    // The second label stands for the unnumbered types, which are empty here but still keep their
    // place in the row.
    const juce::StringArray expected { "Keys", "", "Pad", "Lead", "Warm" };

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (tags[(size_t) i].getText(), expected[i]) << i;

    // The empty label takes 10 pixels; each label starts where the one before it ends.
    EXPECT_EQ (tags[1].getWidth(), 10);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ (tags[i].getX(), tags[i - 1].getRight()) << i;

    // A larger font lays the tags out again at their new widths.
    const auto narrow = tags[0].getWidth();
    browser->setFontScale (1.5f);
    EXPECT_GT (tags[0].getWidth(), narrow);
    browser->setFontScale (1.0f);

    // Tags that pass the right edge go out of sight; more than 20 are dropped.
    auto many = entry();
    for (int i = 0; i < 10; ++i)
        many.setProperty ("timbres" + juce::String (i), "A rather long timbre " + juce::String (i), nullptr);
    show (many);
    EXPECT_TRUE (display().getLocalBounds().contains (tags[0].getBounds()));
    // An empty tag is still 10 pixels wide, so a width of zero marks a label that was put out of
    // sight. The assertion after it makes sure the long timbres really overflowed.
    const auto firstHidden = std::find_if (tags.begin(), tags.end(), [] (const InfoLabel& l) { return l.getWidth() == 0; });
    ASSERT_NE (firstHidden, tags.end());
    for (auto it = firstHidden; it != tags.end(); ++it)
        EXPECT_FALSE (display().getLocalBounds().intersects (it->getBounds()));
}

TEST_F (DisplayFixture, ALibraryChangeEmptiesTheLabelsAndAnUnselectedEntryChangesNothing)
{
    show (entry ("Some notes"));
    auto other = entry();
    other.setProperty (ids::name, "Other", nullptr);
    display().patchSelected (other); // not "selected"
    EXPECT_EQ (display().nameLabel.getText(), "Warm Keys");

    juce::ValueTree any;
    // The tree passed is an invalid one, so the labels have to empty whatever the changed library
    // holds.
    static_cast<MDL_Manager::Listener&> (display()).libraryChanged (any);
    for (const auto* label : { &display().nameLabel, &display().authorLabel, &display().notesLabel, &display().tagLabels[0] })
        EXPECT_TRUE (label->getText().isEmpty());
    // The hover label keeps its old text; the one-line label and the others are emptied.
    EXPECT_EQ (display().fullNotesLabel.getText(), "Some notes");
}

TEST_F (DisplayFixture, NotesThatDoNotShowWholeShowInFullOnHover)
{
    struct Case { const char* notes; bool full; };
    // Notes count as cut off either when the line is too wide or when there are further lines, so
    // a short first line alone does not decide it.
    const Case cases[] {
        { "Short.", false },
        { "Short.\nA second line the one-line label cannot show.\nAnd a third.", true }, // the first line fits
        { "A single line far too long for the label, running on and on past its right edge and further still.", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.notes);
        show (entry (c.notes));
        EXPECT_EQ (display().notesLabel.getText(), juce::StringArray::fromLines (c.notes)[0]);

        display().showFullNotes (true);
        EXPECT_EQ (display().fullNotesLabel.isVisible(), c.full);
        // The full text is set even when the label stays hidden, as with "Short.".
        EXPECT_EQ (display().fullNotesLabel.getText(), c.notes);
        // Tags and full notes share the same area, so exactly one of them is visible while
        // hovering.
        EXPECT_EQ (display().tagsHeading.isVisible(), ! c.full);
        EXPECT_EQ (display().tagLabels[0].isVisible(), ! c.full);

        display().showFullNotes (false);
        EXPECT_FALSE (display().fullNotesLabel.isVisible());
        EXPECT_TRUE (display().tagLabels[0].isVisible());
    }
}

} // namespace
} // namespace korvane::upb
