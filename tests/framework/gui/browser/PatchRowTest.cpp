#include "BrowserFixture.h"

#include "gui/browser/PatchRow.h"

namespace korvane::upb
{
namespace
{

struct RowFixture : test::BrowserFixture
{
    void SetUp() override
    {
        makeLibrary ({ "A", "B", "C", "D", "E" });
        browser = openBrowser();
    }

    PatchList& list() { return browser->getPatchLibrary().getPatchList(); }

    PatchRow* rowComponent (int row)
    {
        return dynamic_cast<PatchRow*> (list().getListBox().getComponentForRowNumber (row));
    }

    juce::String marked()
    {
        juce::String text;
        for (int r = 0; r < list().getNumRows(); ++r)
            text << (list().isMarkedForDrag (r) ? "x" : ".");
        return text;
    }

    std::unique_ptr<test::Browser> browser;
};

const juce::ModifierKeys plain, ctrl (juce::ModifierKeys::ctrlModifier), shift (juce::ModifierKeys::shiftModifier);

TEST_F (RowFixture, ClicksMarkRowsForADragToTheSlots)
{
    browser->getGuiProperties().setProperty (ids::showProgChange, true, nullptr);
    ASSERT_TRUE (list().isProgramChangeMode());

    struct Step { int row; juce::ModifierKeys mods; const char* expected; };
    const Step steps[] {
        { 3, shift, "xxxx." }, // Shift with nothing marked: from the top
        { 1, plain, "xxxx." }, // a plain click on a marked row keeps the group
        { 2, ctrl, "xx.x." },  // Ctrl unmarks
        { 2, ctrl, "xxxx." },  // and marks again
        { 4, plain, "....x" }, // a plain click on an unmarked row marks it alone
        { 2, shift, "..xxx" }, // Shift from the last clicked row
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.row) + " " + step.expected);
        list().markForDrag (step.row, step.mods);
        EXPECT_EQ (marked(), step.expected);
    }

    // A drag carries the marked rows, labelled by the dragged one.
    const auto dragged = list().getDraggedEntries();
    ASSERT_EQ (dragged.size(), 3u);
    EXPECT_EQ (dragged.front()[ids::name].toString(), "C");
    auto* row = rowComponent (2);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getDragLabel(), "C + 2 more");

    // Marking never loads a patch.
    EXPECT_NE (currentName(), "C");
}

TEST_F (RowFixture, TheHeartTogglesTheFavouriteWithoutLoading)
{
    list().loadRow (0);
    auto* row = rowComponent (3);
    ASSERT_NE (row, nullptr);

    row->favouriteButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_TRUE ((bool) list().getRow (3)[ids::favourite]);
    EXPECT_TRUE (row->favouriteButton.getToggleState());
    EXPECT_EQ (currentName(), "A");

    row->favouriteButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_FALSE ((bool) list().getRow (3)[ids::favourite]);
}

TEST_F (RowFixture, OnlyTheSelectedRowShowsItsMenuButton)
{
    list().loadRow (1);

    for (int r = 0; r < list().getNumRows(); ++r)
    {
        SCOPED_TRACE (r);
        auto* row = rowComponent (r);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->menuButton.isVisible(), r == 1);
        EXPECT_TRUE (row->getLocalBounds().contains (row->favouriteButton.getBounds()));
        EXPECT_FALSE (row->favouriteButton.getBounds().intersects (row->menuButton.getBounds()));
    }

    // In program-change mode no row is selected for its menu.
    list().setProgramChangeMode (true);
    EXPECT_FALSE (rowComponent (1)->menuButton.isVisible());
}

} // namespace
} // namespace korvane::upb
