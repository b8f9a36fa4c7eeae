/*
 * Exercises the earlier browser's patch list against a real patch manager and a library of six
 * small fixture patches. The fixture feeds rows into the list, flushes its deferred refreshes by
 * hand and counts the manager's "loaded" events, so a test can tell a change of highlight from a
 * real load. Rows are driven either through the list's model callbacks, as for a normal click, or
 * through the row components, which take the mouse themselves in program-change mode. Many row
 * numbers in the tests depend on the name order that filling from the library leaves behind.
 */
#include "PatchLibraryTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"
#include "gui/browser-earlier/PatchListboxRowComponent.h"

#include "support/MouseEvents.h"

#include <algorithm>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_PatchList;
using gui::PatchListboxRowComponent;

const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier),
                         ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
                         shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

/** Counts every property change of the rows of a tree. */
struct PropertyChanges : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override { properties.add (property.toString()); }
    juce::StringArray properties;
};

// The list is declared here, after the base's environment, GUI state and alert manager, so it is
// destroyed before the objects its constructor was given.
struct PatchListFixture : LibraryFixture
{
    PatchListFixture()
    {
        // A ListBox makes components only for rows in view, so the height has to hold the rows
        // that rowComponent() is asked for.
        list.setBounds (0, 0, 300, 600);
        owner.addAndMakeVisible (list);
    }

    /** The library's entries, in its order, as the patch library panel adds them. */
    void fillFromLibrary()
    {
        // An entry without a factory order passes -1, which addEntry() takes as none; Deep Sub is
        // such an entry.
        for (const auto& entry : library().libraryTree)
            list.addEntry (entry[ids::name], entry[ids::path], (int) entry[ids::favourite],
                           entry.hasProperty (ids::alpha) ? (int) entry[ids::alpha] : -1);
        // Mode 1 sorts by name without regard to case, giving rows 0 to 5 as Deep Sub, Glass Pad,
        // lead sheet, Pad Lead, Soft Keys, Solo Lead.
        list.setSortMode (1);
        settle (list);
    }

    /** Filling does not refresh the list box by itself; the panel's refill ends with a sort. */
    void refresh()
    {
        list.triggerAsyncUpdate();
        settle (list);
    }

    // The count runs from the start of the fixture, so tests take a baseline first and compare
    // differences.
    int loads() const { return (int) std::count (environment.listener.events.begin(), environment.listener.events.end(), "loaded"); }

    // Repeats the two steps of a ListBox click: the selection changes first, then the model hears
    // of the click. The order matters, because the list treats a click on an already selected row
    // differently.
    void click (int row, juce::ModifierKeys mods = plain)
    {
        list.selectRowsBasedOnModifierKeys (row, mods, false);
        static_cast<juce::ListBoxModel&> (list).listBoxItemClicked (row, makeMouseEvent (list, {}, mods));
        settle (list);
    }

    // The row must be in view, otherwise the list has no component for it. The list reuses its
    // components, so fetch the reference again after the rows change.
    PatchListboxRowComponent& rowComponent (int row)
    {
        auto* component = dynamic_cast<PatchListboxRowComponent*> (list.getComponentForRowNumber (row));
        EXPECT_NE (component, nullptr);
        return *component;
    }

    KVJuce_UPB_PatchList list { guiState, manager(), library(), alerts };
};

TEST_F (PatchListFixture, ARowJoinsTheListWithAllItsPropertiesAndNamesThatCannotAddressARowMakeNone)
{
    PropertyChanges changes;
    // A ValueTree listener also hears its children's property changes, so a property set after the
    // row had joined the tree would be recorded here.
    list.items.addListener (&changes);

    list.addEntry ("Glass Pad", "/patches/Glass Pad.xml", 1, 3);
    list.addEntry ("Plain", "/patches/Plain.xml", 0, -1);
    // A repeated name is refused and the first row keeps its values: the path stays /patches/Glass
    // Pad.xml and the order 3, not 9.
    list.addEntry ("Glass Pad", "/elsewhere.xml", 0, 9);
    list.addEntry ({}, "/patches/.xml", 1, 2);

    EXPECT_TRUE (changes.properties.isEmpty()) << "filling announced " << changes.properties.joinIntoString (", ");
    EXPECT_EQ (rowNames (list), (juce::StringArray { "Glass Pad", "Plain" }));

    const auto glass = list.items.getChild (0), plainRow = list.items.getChild (1);
    EXPECT_EQ (glass[ids::path].toString(), "/patches/Glass Pad.xml");
    EXPECT_EQ ((int) glass[ids::favourite], 1);
    EXPECT_EQ ((int) glass[ids::alpha], 3);
    EXPECT_FALSE (plainRow.hasProperty (ids::alpha)) << "a negative factory order is none";
    // The listener is a local and the list outlives it, so it has to be detached before the test
    // ends.
    list.items.removeListener (&changes);
}

TEST_F (PatchListFixture, SelectingARowLoadsItsPatchAndClickingItAgainReloadsIt)
{
    fillFromLibrary();
    const int before = loads();

    // Selecting by code loads at once, with no messages pumped; row 2 is "lead sheet" in name
    // order.
    list.selectRow (2, true);
    EXPECT_EQ (currentPatch(), list.items.getChild (2).getType().toString());
    EXPECT_EQ (loads(), before + 1);

    click (2);
    EXPECT_EQ (loads(), before + 1) << "the first click on the selected row changes nothing";
    click (2);
    EXPECT_EQ (loads(), before + 2) << "a second click on it reloads";

    int doubleClicks = 0;
    list.onDoubleClick = [&] { ++doubleClicks; };
    // A double-click reaches the model as a click followed by a double-click. Neither may load
    // again, so the count stays at before + 2 while the callback runs once.
    static_cast<juce::ListBoxModel&> (list).listBoxItemClicked (2, makeMouseEvent (list, {}, plain, {}, 2));
    static_cast<juce::ListBoxModel&> (list).listBoxItemDoubleClicked (2, makeMouseEvent (list, {}, plain, {}, 2));
    EXPECT_EQ (doubleClicks, 1);
    EXPECT_EQ (loads(), before + 2);
}

TEST_F (PatchListFixture, UpAndDownStepThroughTheListAndStopAtItsEndsOrWithoutTheCurrentPatch)
{
    fillFromLibrary();
    const auto names = rowNames (list);
    list.selectRow (0, true);

    // At the top the key is still consumed, although the patch stays the same.
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (currentPatch(), names[0]);

    list.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (currentPatch(), names[1]);
    EXPECT_EQ (list.getSelectedRow (0), 1) << "the highlight follows the library";

    list.selectRow (names.size() - 1, true);
    // Taken after the last row has loaded, so a further Down that wrapped round or reloaded would
    // raise the count.
    const int atEnd = loads();
    list.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (loads(), atEnd);

    // The current patch filtered out of the list: the keys do nothing.
    list.clearItems();
    list.addEntry (names[0], {}, 0, -1);
    list.addEntry (names[1], {}, 0, -1);
    refresh();
    list.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    list.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (loads(), atEnd);
    EXPECT_EQ (currentPatch(), names[names.size() - 1]);
}

TEST_F (PatchListFixture, ARandomPatchIsNeverTheSelectedOne)
{
    // The rows of this test carry no path, so the name alone has to lead to the patch.
    list.addEntry ("Glass Pad", {}, 0, -1);
    refresh();
    const int before = loads();
    list.loadRandomPatch();
    EXPECT_EQ (loads(), before) << "one row: nothing to choose";

    list.addEntry ("Solo Lead", {}, 0, -1);
    refresh();

    // With two rows and row 0 selected, row 1 is the only valid pick. A picker that chose evenly
    // between both would survive 20 rounds only about once in a million runs.
    for (int i = 0; i < 20; ++i)
    {
        list.selectRow (0, true);
        ASSERT_EQ (currentPatch(), "Glass Pad");
        list.loadRandomPatch();
        ASSERT_EQ (currentPatch(), "Solo Lead");
    }
}

TEST_F (PatchListFixture, SortOrdersKeepTheCurrentPatchHighlightedWithoutLoadingIt)
{
    fillFromLibrary();
    list.selectRow (list.indexOfName ("Soft Keys"), true);
    const int before = loads();

    struct Case
    {
        int mode;
        juce::StringArray order;
    };

    // Mode 1 is by name, 2 its reverse, 3 favourites first and by name within each group, and 4 by
    // factory order (0, 1, 2) with the unordered patches after it by name. Soft Keys therefore
    // moves through rows 4, 1, 0 and 5.
    const Case cases[] {
        { 1, { "Deep Sub", "Glass Pad", "lead sheet", "Pad Lead", "Soft Keys", "Solo Lead" } },
        { 2, { "Solo Lead", "Soft Keys", "Pad Lead", "lead sheet", "Glass Pad", "Deep Sub" } },
        { 3, { "Soft Keys", "Solo Lead", "Deep Sub", "Glass Pad", "lead sheet", "Pad Lead" } },
        { 4, { "Solo Lead", "Pad Lead", "Glass Pad", "Deep Sub", "lead sheet", "Soft Keys" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        list.setSortMode (c.mode);
        EXPECT_EQ (rowNames (list), c.order);
        EXPECT_EQ (list.getSelectedRow (0), c.order.indexOf ("Soft Keys"));
    }

    // Hiding only drops the selection. Showing it again finds the row of the current patch, which
    // is row 5 while mode 4 is still set.
    list.setHighlightHidden (true);
    EXPECT_EQ (list.getNumSelectedRows(), 0);
    list.setHighlightHidden (false);
    EXPECT_EQ (list.getSelectedRow (0), list.indexOfName ("Soft Keys"));
    EXPECT_EQ (loads(), before);
}

TEST_F (PatchListFixture, DeletePatchTrashesTheSelectedPatchFileAndDropsItsEntry)
{
    ScopedTrash trash (environment.root.root());
    fillFromLibrary();
    list.selectRow (list.indexOfName ("Deep Sub"), true);

    // The menu item's action is run directly, so no popup has to open. It works on the selected
    // row, hence the selection above.
    for (juce::PopupMenu::MenuItemIterator it (list.popupMenu.menu); it.next();)
        if (it.getItem().itemID == KVJuce_UPB_PatchList::deletePatchItemId)
            it.getItem().action();

    EXPECT_TRUE (trash.holds ("Deep Sub.xml"));
    EXPECT_FALSE (library().findEntry ("Deep Sub").isValid());
}

TEST_F (PatchListFixture, InProgramChangeModeClicksMarkPatchesForADragInsteadOfLoading)
{
    fillFromLibrary();
    list.programChangeMode = true;
    // Makes the row components take up the new mode before the mouse events below reach them.
    list.updateContent();
    const int before = loads();

    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << "Up and Down go to the program-change list";

    rowComponent (3).mouseDown (makeMouseEvent (rowComponent (3), {}, plain));
    EXPECT_EQ (list.countMultiDrag(), 1);
    EXPECT_EQ (rowComponent (3).describeDrag().description, "ProgramChange");
    EXPECT_EQ (rowComponent (3).describeDrag().label, rowNames (list)[3]);

    list.clearMultiDrag();
    rowComponent (2).mouseDown (makeMouseEvent (rowComponent (2), {}, shift));
    EXPECT_EQ (list.countMultiDrag(), 3) << "Shift with nothing marked marks rows 0 to the clicked one";

    // The label names the row being dragged and counts the others: three marked rows give "+ 2
    // more".
    const auto drag = rowComponent (1).describeDrag();
    EXPECT_EQ (drag.description, "ProgramChangeMulti");
    EXPECT_EQ (drag.label, rowNames (list)[1] + " + 2 more");
    EXPECT_TRUE (rowComponent (4).describeDrag().description.isEmpty()) << "an unmarked row does not drag while others are marked";

    // Ctrl on a marked row removes its mark, leaving rows 0 and 2, but still makes row 1 the
    // anchor for the next Shift click.
    rowComponent (1).mouseDown (makeMouseEvent (rowComponent (1), {}, ctrl));
    EXPECT_EQ (list.countMultiDrag(), 2);
    // The range 1 to 4 is added to the existing marks, so row 0 stays marked and the total is
    // five.
    rowComponent (4).mouseDown (makeMouseEvent (rowComponent (4), {}, shift));
    EXPECT_EQ (list.countMultiDrag(), 5) << "Shift marks from the last row clicked, 1, to 4";
    EXPECT_FALSE ((bool) list.items.getChild (5)[ids::multidrag]);
    EXPECT_EQ (loads(), before);

    // The receiver gets copies, in the list's order, that outlive any change of the rows.
    list.setSortMode (2);
    // Mode 2 reverses the names, so the copies should run Soft Keys, Pad Lead, lead sheet, Glass
    // Pad, Deep Sub; Solo Lead was never marked.
    const auto dragged = list.getMultiDragTree();
    EXPECT_EQ (dragged.getType().toString(), "multidragVT");
    EXPECT_FALSE (dragged.getParent().isValid());
    juce::StringArray draggedNames;
    for (const auto& child : dragged)
        draggedNames.add (child.getType().toString());
    juce::StringArray expected;
    for (const auto& item : list.items)
        if ((bool) item[ids::multidrag])
            expected.add (item.getType().toString());
    EXPECT_EQ (draggedNames, expected);
    list.clearItems();
    EXPECT_EQ (dragged.getNumChildren(), 5);
}

TEST_F (PatchListFixture, ARowShowsTheFactoryOrderIconOnlyWithAnOrderAndItsHeartWritesTheFavourite)
{
    fillFromLibrary();
    auto& glass = rowComponent (list.indexOfName ("Glass Pad"));
    auto& sub = rowComponent (list.indexOfName ("Deep Sub"));

    EXPECT_TRUE (glass.alphaIcon.isVisible());
    EXPECT_FALSE (sub.alphaIcon.isVisible());
    // Starts as true so that the check below passes only if the call really reports false.
    bool takesClicks = true, childrenTakeClicks = false;
    sub.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks) << "outside program-change mode clicks reach the list";
    EXPECT_FALSE (sub.favButton.getToggleState());

    // triggerClick() posts the click as a message, so it takes effect only once messages are
    // pumped.
    sub.favButton.triggerClick();
    pumpMessagesFor (10);
    EXPECT_TRUE ((bool) list.items.getChild (list.indexOfName ("Deep Sub"))[ids::favourite]);
}

TEST_F (PatchListFixture, ALongNameStopsBeforeTheFactoryOrderIconOrBeforeTheHeart)
{
    const juce::String longName ("A patch name long enough to run past every icon of its row");
    list.addEntry (longName, {}, 0, 3);
    list.addEntry (longName + " too", {}, 0, -1);
    refresh();

    // The right edge of the name's white ink in a 400-pixel row.
    const auto inkRight = [&] (int row)
    {
        juce::Image image (juce::Image::RGB, 400, 35, true);
        juce::Graphics g (image);
        list.paintListBoxItem (row, g, 400, 35, false);
        int right = -1;

        // Columns are scanned from left to right, so the last match is the rightmost one. The
        // brightness and saturation limits leave out coloured pixels and the dim edges of the
        // letters.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getBrightness() > 0.9f && pixel.getSaturation() < 0.1f)
                    right = x;

        return right;
    };

    // In a 400-pixel row, 75 % is 300 and 85 % is 340. Row 0 has a factory order and must stop at
    // the first limit; row 1 has none and may use the space up to the second.
    const int withOrder = inkRight (0), without = inkRight (1);
    EXPECT_LT (withOrder, 300) << "75 % of the row";
    EXPECT_GT (without, 300);
    EXPECT_LT (without, 340) << "85 % of the row";
}

TEST_F (PatchListFixture, TheFavouriteButtonAnswersOnlyInTheMiddleOfItsWidth)
{
    PatchListboxRowComponent::FavButton button;
    button.setBounds (0, 0, 100, 20);

    struct Case
    {
        int x;
        bool hit;
    };

    // The pairs 21/22 and 76/77 pin both edges: at a width of 100 the button answers from x = 22
    // to x = 76 inclusive.
    for (const auto& c : { Case { 0, false }, Case { 21, false }, Case { 22, true }, Case { 76, true }, Case { 77, false } })
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (button.hitTest (c.x, 10), c.hit);
    }

    // The button's own hit test must still respect this setting, even at x = 50 in the middle of
    // the active part.
    button.setInterceptsMouseClicks (false, false);
    EXPECT_FALSE (button.hitTest (50, 10));
}

} // namespace
} // namespace korvane::test
