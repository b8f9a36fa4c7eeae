/*
 * Checks the browser's tag lists: which rows a library yields and in what order, which rows clicks
 * and arrow keys select, and what a rebuild keeps. The tests build small libraries from entries,
 * put them through `fill`, drive the list as a user would, and then compare row, selected and
 * marked texts. Selection and marks are compared separately because they can differ, as they do
 * right after a rebuild. Some selection changes take effect in the list's update, so `settle` has
 * to run before they can be seen.
 */
#include "SavePanelFixture.h"

#include <vector>

namespace korvane::test
{
namespace
{

// Holds one multi-select list and one left without multi-select, so a test can show the same
// clicks having different effects. Both are built from the manager and environment of the base
// fixture, which exist before these members and outlive them.
struct EditListTest : SavePanelFixture
{
    EditListTest()
    {
        types.setMultiSelect (true);

        // A ListBox works out how many row components it keeps from its visible height, so both
        // lists get a real size before they are filled.
        for (auto* list : { &types, &category })
            list->setBounds (0, 0, 200, 400);
    }

    // Rebuilding alone may leave nothing selected; the settling afterwards runs the update that
    // falls back to NO TAG. A test that restores an earlier selection can't use this helper,
    // because the restore belongs between the two steps.
    void fill (EditList& list, const juce::ValueTree& lib, const juce::Identifier& property, bool multiValued)
    {
        list.rebuildFromLibrary (lib, property, multiValued);
        settle (list);
    }

    EditList types { "Edit_Type_VT", manager, env.library() };
    EditList category { "Edit_Cat_VT", manager, env.library() };
};

// Runs each library through a list of its own, so no selection carries over from one case to the
// next. The order of the rows is checked along with their texts, since StringArray compares
// element by element and with case.
TEST_F (EditListTest, RowsAreEveryLibraryTagOnceInNaturalOrderWithoutCaseOrInit)
{
    struct Case
    {
        const char* what;
        juce::ValueTree library;
        const char* treeType;
        const char* property;
        bool multiValued;
        juce::StringArray rows;
    };

    // In the second case both entries feed one list: "lead 2" comes before "Lead 10" because 2 is
    // less than 10, although a plain text comparison would put the digit 1 first. The empty
    // "types4" adds no row. NO TAG leads in each case, even for the empty library, so there is a
    // row to fall back on.
    const std::vector<Case> cases {
        { "one entry naming a type twice and Init between", library ({ entry ({ { "types0", "Pad" }, { "types1", "Init" }, { "types2", "Pad" } }) }),
          "Edit_Type_VT", "types", true, { "NO TAG", "Pad" } },
        { "digits by value, case ignored, ALL first, slot 9 read, slot 10 not",
          library ({ entry ({ { "types0", "Lead 10" }, { "types1", "lead 2" }, { "types9", "ALL" }, { "types10", "Never" } }),
                     entry ({ { "types0", "bass" }, { "types4", "" } }) }),
          "Edit_Type_VT", "types", true, { "NO TAG", "ALL", "bass", "lead 2", "Lead 10" } },
        { "single-valued: empty, missing and Init are not tags",
          library ({ entry ({ { "category", "Keys" } }), entry ({ { "category", "Init" } }), entry ({ { "category", "" } }),
                     entry ({ { "category", "arp" } }), entry ({}) }),
          "Edit_Cat_VT", "category", false, { "NO TAG", "arp", "Keys" } },
        { "collections without default ones sort as text",
          library ({ entry ({ { "collection", "User" } }), entry ({ { "collection", "Init" } }), entry ({ { "collection", "Factory" } }) }),
          "Edit_Col_VT", "collection", false, { "NO TAG", "Factory", "User" } },
        { "an empty library", library ({}), "Edit_Type_VT", "types", true, { "NO TAG" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditList list (c.treeType, manager, env.library());
        fill (list, c.library, c.property, c.multiValued);
        EXPECT_EQ (rowTexts (list), c.rows);
        EXPECT_EQ (list.getNumRows(), c.rows.size());
        EXPECT_EQ (selectedTexts (list), juce::StringArray ({ "NO TAG" })) << "the update selects NO TAG when nothing is";
    }
}

// Supplies default collections that are deliberately not alphabetical, so the manager's order can
// be told from a sorted one. Init sits in the middle to show that it takes up a position without
// becoming a row.
struct DefaultsFirst : KVJuce_UniversalPatchManager
{
    using KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager;
    juce::StringArray getDefaultCollections() override { return { "Zeta", "Init", "Alpha" }; }
};

TEST_F (EditListTest, DefaultCollectionsComeFirstInTheManagersOrder)
{
    // The environment is declared before the list, so it and its manager are destroyed after the
    // list that was built on them.
    EarlierPatchEnvironment<DefaultsFirst> other;
    auto& otherManager = other.makeManager();
    EditList collections ("Edit_Col_VT", otherManager, other.library());

    fill (collections, library ({ entry ({ { "collection", "mid" } }), entry ({ { "collection", "Alpha" } }),
                                  entry ({ { "collection", "Zeta" } }), entry ({ { "collection", "alpha" } }),
                                  entry ({ { "collection", "Init" } }) }),
          ids::collection, false);

    EXPECT_EQ (rowTexts (collections), juce::StringArray ({ "NO TAG", "Zeta", "Alpha", "alpha", "mid" }));
    // The order number is the name's index in the default list, with Init counted: Zeta is 0, Init
    // 1 and Alpha 2. Row 2 is Alpha too, because NO TAG takes row 0.
    EXPECT_EQ ((int) collections.tree.getChild (2)[ids::colOrder], 2);
    EXPECT_FALSE (collections.tree.getChild (3).hasProperty (ids::colOrder)) << "names are matched exactly";
}

TEST_F (EditListTest, TheComparatorsPutAllFirstAndOrderTheRest)
{
    const gui::AscendingComparator asc;
    const gui::CollectionOrderComparator col;
    // The comparators work on the type name of the tree, so these nodes need no properties to be
    // sorted by text. "Tag 2" and "tag 10" differ in case as well as in number, which tests both
    // rules at once.
    const juce::ValueTree all ("ALL"), a2 ("Tag 2"), a10 ("tag 10");
    // Zed gets order 0 and Abe order 1, against the alphabet, so a result that puts Zed first can
    // come from the order property alone.
    juce::ValueTree ordered ("Zed"), ordered2 ("Abe");
    ordered.setProperty (ids::colOrder, 0, nullptr);
    ordered2.setProperty (ids::colOrder, 1, nullptr);

    // Pairs are compared both ways round, since sorting needs the sign to flip when the arguments
    // are swapped.
    EXPECT_LT (asc.compareElements (all, a2), 0);
    EXPECT_GT (asc.compareElements (a2, all), 0);
    EXPECT_LT (asc.compareElements (a2, a10), 0);
    EXPECT_GT (asc.compareElements (a10, a2), 0);

    EXPECT_LT (col.compareElements (all, ordered), 0);
    EXPECT_LT (col.compareElements (ordered, a2), 0);
    EXPECT_GT (col.compareElements (a2, ordered), 0);
    EXPECT_LT (col.compareElements (ordered, ordered2), 0);
    EXPECT_GT (col.compareElements (ordered2, ordered), 0);
    EXPECT_LT (col.compareElements (a2, a10), 0);
}

// Follows one list through a series of clicks, each starting from the selection the last one left.
// Pad is clicked before Bass, yet Bass is reported first because it stands higher in the list.
TEST_F (EditListTest, TheMarksFollowTheSelectionAndNoTagExcludesTags)
{
    fill (types, library ({ entry ({ { "types0", "Pad" }, { "types1", "Lead" }, { "types2", "Bass" } }) }), ids::types, true);

    click (types, "Pad");
    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "Pad" })) << "a tag replaces NO TAG";
    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "Pad" }));

    click (types, "Bass");
    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "Bass", "Pad" })) << "clicks toggle, marks in list order";
    EXPECT_EQ (types.selectedTagNames, juce::StringArray ({ "Bass", "Pad" }));

    click (types, EditList::noTagText);
    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "NO TAG" }));
    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "NO TAG" }));

    fill (category, library ({ entry ({ { "category", "Keys" } }), entry ({ { "category", "Arp" } }) }), ids::category, false);
    click (category, "Keys");
    click (category, "Arp");
    click (category, "Arp");
    EXPECT_EQ (selectedTexts (category), juce::StringArray ({ "Arp" })) << "single-valued lists neither toggle nor add";
    EXPECT_EQ (markedTexts (category), juce::StringArray ({ "Arp" }));
}

// Ten is the limit for selected types, the same as the number of slots read from an entry, types0
// to types9. Each of the eleven entries carries one tag in its first slot, so the library can
// offer more tags than may be selected.
TEST_F (EditListTest, AnEleventhTypeStaysUnselected)
{
    juce::ValueTree lib (ids::MD_LIB);

    for (int i = 1; i <= 11; ++i)
        lib.appendChild (entry ({ { "types0", "T" + juce::String (i).paddedLeft ('0', 2) } }), nullptr);

    fill (types, lib, ids::types, true);

    // The first click replaces NO TAG, so the ten selected rows are all tags, and T11 is the one
    // that comes too late.
    for (int i = 1; i <= 11; ++i)
        click (types, "T" + juce::String (i).paddedLeft ('0', 2));

    EXPECT_EQ (types.getNumSelectedRows(), 10);
    EXPECT_FALSE (types.isRowSelected (types.indexOfTag ("T11")));
    EXPECT_EQ (markedTexts (types).size(), 10);
    EXPECT_FALSE (markedTexts (types).contains ("T11"));
}

TEST_F (EditListTest, DeselectingTheLastTagSelectsNoTagOnTheUpdateOrAtOnceWithCtrl)
{
    fill (types, library ({ entry ({ { "types0", "Pad" } }) }), ids::types, true);

    // The first click selects Pad and the second toggles it off, which leaves no row selected
    // until the update runs.
    click (types, "Pad");
    click (types, "Pad");
    EXPECT_EQ (types.getNumSelectedRows(), 0) << "until the next update";
    EXPECT_TRUE (markedTexts (types).isEmpty());
    settle (types);
    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "NO TAG" }));
    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "NO TAG" }));

    click (types, "Pad");
    click (types, "Pad", juce::ModifierKeys::commandModifier);
    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "NO TAG" }));
    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "NO TAG" }));
}

// Rows are NO TAG at 0, A at 1 and B at 2, and the walk begins on NO TAG. Up at row 0 and Down at
// row 2 leave the row where it is but still count as handled, so the key does not travel on to a
// parent component.
TEST_F (EditListTest, ArrowKeysStayInsideTheListAndAtItsEdges)
{
    fill (types, library ({ entry ({ { "types0", "A" }, { "types1", "B" } }) }), ids::types, true);
    types.edgePosition = 1;
    category.edgePosition = -1;

    struct Step
    {
        int key;
        int expectedRow;
    };

    const std::vector<Step> steps { { juce::KeyPress::upKey, 0 }, { juce::KeyPress::downKey, 1 }, { juce::KeyPress::downKey, 2 },
                                    { juce::KeyPress::downKey, 2 }, { juce::KeyPress::upKey, 1 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.key);
        EXPECT_TRUE (types.keyPressed (juce::KeyPress (step.key)));
        // The list allows several rows, but an arrow key replaces the selection instead of adding
        // to it.
        EXPECT_EQ (types.getSelectedRows().size(), 1);
        EXPECT_EQ (types.getLastRowSelected(), step.expectedRow);
    }

    EXPECT_EQ (markedTexts (types), juce::StringArray ({ "A" }));
    EXPECT_TRUE (types.keyPressed (juce::KeyPress (juce::KeyPress::rightKey))) << "the rightmost list keeps Right";
    EXPECT_TRUE (category.keyPressed (juce::KeyPress (juce::KeyPress::leftKey))) << "the leftmost list keeps Left";
    EXPECT_FALSE (types.keyPressed (juce::KeyPress ('a')));
}

// Selection has to be restored by tag and not by row number: Pad moves from row 2 to row 3 when
// Arp and Bass replace Lead.
TEST_F (EditListTest, ARebuildSelectsTheSameTagsAgainWhereverTheyMoved)
{
    fill (types, library ({ entry ({ { "types0", "Lead" }, { "types1", "Pad" } }) }), ids::types, true);
    click (types, "Pad");
    ASSERT_EQ (types.getLastRowSelected(), 2);

    types.rebuildFromLibrary (library ({ entry ({ { "types0", "Arp" }, { "types1", "Bass" }, { "types2", "Pad" } }) }), ids::types, true);
    // Comes before settling, because the update would select NO TAG if it found nothing selected.
    types.restoreSelection();
    settle (types);

    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "Pad" })) << "row 2 now holds Bass and must not stay selected";
    EXPECT_TRUE (markedTexts (types).isEmpty()) << "new rows carry no marks until the user selects";

    types.rebuildFromLibrary (library ({ entry ({ { "types0", "Arp" } }) }), ids::types, true);
    types.restoreSelection();
    settle (types);
    EXPECT_EQ (selectedTexts (types), juce::StringArray ({ "NO TAG" })) << "a tag that is gone is not selected";
}

} // namespace
} // namespace korvane::test
