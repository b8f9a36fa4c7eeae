/*
 * Checks how the browser's stored state is created, read, merged with defaults and written, and
 * how patch folders are located and compared. The fixture works under a temporary data root and
 * writes property files of a chosen shape; the tests load them and compare the resulting tree or
 * folder list. The directory list sits in the same file as the other settings but is read by its
 * own function, so the two are tested apart. The last test decides whether a file lies inside a
 * folder.
 */
#include "LibraryTestFixtures.h"

#include "core/files/ValueTreeFile.h"
#include "core/platform/ShellFolders.h"
#include "upb/BrowserProperties.h"
#include "upb/PatchFolders.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

using korvane::test::ScopedDataRoot;

class BrowserPropertiesTest : public ::testing::Test
{
protected:
    // Must stay the first member: the three paths below are worked out during construction and
    // have to point into this root, which one test confirms for the factory folder.
    ScopedDataRoot root;
    juce::File factory = PatchFolders::getFactoryDirectory (korvane::test::testProduct);
    juce::File user = PatchFolders::getUserDirectory (korvane::test::testProduct);
    juce::File propsFile = PatchFolders::getPropertiesFile (korvane::test::testProduct);

    // Wraps the tree as a file would hold it, next to a "user" child. An invalid tree leaves the
    // browser part out, which gives a readable file without any browser settings.
    void writeProps (const juce::ValueTree& upbProps)
    {
        juce::ValueTree props ("props");
        props.appendChild (juce::ValueTree ("user"), nullptr);
        if (upbProps.isValid())
            props.appendChild (upbProps, nullptr);
        // A failed assertion in this helper returns only from the helper; the calling test goes on
        // and is still reported as failed.
        ASSERT_TRUE (saveValueTreeToFile (props, propsFile));
    }
};

TEST_F (BrowserPropertiesTest, LocationsFollowTheDataFolders)
{
    const auto product = [] (ShellFolders::Folder f) { return ShellFolders::getProductFolder (f, "Dunmoor"); };

    EXPECT_EQ (factory, product (ShellFolders::Folder::commonApplicationData).getChildFile ("Patches"));
    EXPECT_EQ (user, product (ShellFolders::Folder::documents).getChildFile ("User Patches"));
    EXPECT_EQ (propsFile, product (ShellFolders::Folder::userApplicationData).getChildFile ("Data/props.korvane"));
    EXPECT_EQ (PatchFolders::getLibraryFile (korvane::test::testProduct), propsFile.getSiblingFile ("UPB_md_lib.korvane"));
    EXPECT_TRUE (factory.isAChildOf (root.root()));

    // The init patch is named whether or not it exists.
    EXPECT_FALSE (PatchFolders::getInitPatchFile (korvane::test::testProduct).exists());
    EXPECT_EQ (PatchFolders::getInitPatchFile (korvane::test::testProduct).getFullPathName(), factory.getFullPathName() + "/Init.xml");
}

TEST_F (BrowserPropertiesTest, FirstStartGivesDefaults)
{
    // Nothing has been written under the root yet, so the file is missing. Loading must still give
    // a complete tree and not null.
    const auto props = BrowserProperties::load (propsFile, user);
    ASSERT_NE (props, nullptr);
    EXPECT_EQ (props->getType(), ids::upbProps);

    // The order of the children is part of what is checked, not only their presence.
    const juce::Identifier order[] { ids::progChangeSlots, ids::andOrStates, ids::qsConfirmationState,
                                     ids::progChangeOverwriteState, ids::patchSortState, ids::searchBarState,
                                     ids::lastDirectorySaved };
    ASSERT_EQ (props->getNumChildren(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (props->getChild (i).getType(), order[i]) << i;

    const auto slots = props->getChildWithName (ids::progChangeSlots);
    ASSERT_EQ (slots.getNumChildren(), 128);
    for (int i = 0; i < 128; ++i)
    {
        // Child positions count from 0 and slot names from 1: child 0 is Slot1 and child 127 is
        // Slot128.
        const auto slot = slots.getChild (i);
        EXPECT_EQ (slot.getType().toString(), "Slot" + juce::String (i + 1));
        EXPECT_EQ (slot[ids::assignedPatch].toString(), "Empty");
        // Reading a missing property gives a void value and no error, so its presence needs a
        // check of its own.
        EXPECT_TRUE (slot.hasProperty (ids::path));
        EXPECT_EQ (slot[ids::path].toString(), "");
    }

    EXPECT_EQ (props->getChildWithName (ids::andOrStates)["typeAndFilterState"].toString(), "or");
    EXPECT_EQ (props->getChildWithName (ids::andOrStates)["timbreAndFilterState"].toString(), "or");
    EXPECT_TRUE (static_cast<bool> (props->getChildWithName (ids::qsConfirmationState)["state"]));
    EXPECT_TRUE (static_cast<bool> (props->getChildWithName (ids::progChangeOverwriteState)["state"]));
    EXPECT_EQ (static_cast<int> (props->getChildWithName (ids::patchSortState)["id"]), 4);
    EXPECT_EQ (static_cast<int> (props->getChildWithName (ids::searchBarState)["id"]), 1);
    // The starting folder for saving is the user folder passed to load.
    EXPECT_EQ (props->getChildWithName (ids::lastDirectorySaved)["state"].toString(), user.getFullPathName());

    const juce::Array<juce::File> defaults { factory, user };
    // The default tree has no directory list among its seven children. The folders come from this
    // separate call, which falls back to factory and then user.
    EXPECT_EQ (PatchFolders::loadDirectoryList (propsFile, factory, user), defaults);
}

TEST_F (BrowserPropertiesTest, StoredChildrenReplaceDefaultsAndUnknownOnesAreDropped)
{
    juce::ValueTree stored (ids::upbProps);
    // A property on the stored root itself is not carried over; only known children are.
    stored.setProperty ("ignored", 1, nullptr);

    juce::ValueTree slots (ids::progChangeSlots);
    // Three slots stand against 128 defaults. The loaded table must have exactly three, which
    // shows that a stored child replaces its default whole and is not merged slot by slot.
    for (int n = 1; n <= 3; ++n)
    {
        juce::ValueTree slot ("Slot" + juce::String (n));
        slot.setProperty (ids::assignedPatch, "P" + juce::String (n), nullptr);
        slot.setProperty (ids::path, "/x/P" + juce::String (n) + ".xml", nullptr);
        slots.appendChild (slot, nullptr);
    }
    stored.appendChild (slots, nullptr);
    stored.appendChild (juce::ValueTree ("Bogus"), nullptr);
    juce::ValueTree sort (ids::patchSortState);
    sort.setProperty ("id", 2, nullptr);
    stored.appendChild (sort, nullptr);
    // The directory list is a legitimate part of the file, yet load leaves it out of the tree
    // because it is read through PatchFolders.
    stored.appendChild (PatchFolders::createDirectoryListTree ({ factory }), nullptr);
    writeProps (stored);

    const auto props = BrowserProperties::load (propsFile, user);

    EXPECT_EQ (props->getNumProperties(), 0);
    EXPECT_FALSE (props->getChildWithName ("Bogus").isValid());
    EXPECT_FALSE (props->getChildWithName (ids::globalDirectoryList).isValid());
    // Still seven: the slots and the sort state come from the file, the other five are defaults,
    // and the unknown child and the directory list are not added.
    EXPECT_EQ (props->getNumChildren(), 7);

    const auto loadedSlots = props->getChildWithName (ids::progChangeSlots);
    ASSERT_EQ (loadedSlots.getNumChildren(), 3);
    // isEquivalentTo compares contents in depth, while == asks whether both handles share one
    // object. Equal contents in a different object is what reading from a file must give.
    EXPECT_TRUE (loadedSlots.isEquivalentTo (slots));
    EXPECT_FALSE (loadedSlots == slots) << "a copy, not the stored object";
    EXPECT_EQ (static_cast<int> (props->getChildWithName (ids::patchSortState)["id"]), 2);
    EXPECT_EQ (static_cast<int> (props->getChildWithName (ids::searchBarState)["id"]), 1);
}

TEST_F (BrowserPropertiesTest, DirectoryListFromPropsFileOrDefaults)
{
    const auto other = root.root().getChildFile ("Extra");
    const juce::Array<juce::File> defaults { factory, user };

    struct Case
    {
        const char* label;
        std::function<void()> prepare;
        juce::Array<juce::File> expected;
    };

    // An invalid list produces browser settings without a directory list, which is a different
    // case from a list that is there but has no entries.
    const auto storeList = [this] (const juce::ValueTree& list)
    {
        juce::ValueTree stored (ids::upbProps);
        stored.appendChild (juce::ValueTree (ids::searchBarState), nullptr);
        if (list.isValid())
            stored.appendChild (list, nullptr);
        writeProps (stored);
    };

    const auto listOf = [] (std::initializer_list<std::pair<const char*, juce::String>> entries)
    {
        juce::ValueTree list (ids::globalDirectoryList);
        for (const auto& [key, path] : entries)
            list.setProperty (key, path, nullptr);
        return list;
    };

    // In the gap case the list has two properties, so two entries are read, as Dir0 and Dir1. Dir1
    // is missing and gives an empty File, and the folder under Dir2 is not reached. Unusable texts
    // also keep their position as empty Files. A list that is present without entries gives no
    // folders and does not fall back to the defaults.
    const Case cases[] {
        { "no file", [] {}, defaults },
        { "corrupt file", [this] { test::writeText (propsFile, "not a tree"); }, defaults },
        { "no UPB_Props", [this] { writeProps ({}); }, defaults },
        { "no GlobalDirectoryList", [&] { storeList ({}); }, defaults },
        { "stored list", [&] { storeList (listOf ({ { "Dir0", other.getFullPathName() }, { "Dir1", factory.getFullPathName() } })); },
          { other, factory } },
        { "gap in keys", [&] { storeList (listOf ({ { "Dir0", other.getFullPathName() }, { "Dir2", user.getFullPathName() } })); },
          { other, juce::File() } },
        { "untrusted texts", [&] { storeList (listOf ({ { "Dir0", "relative/dir" }, { "Dir1", "~/x" }, { "Dir2", "" } })); },
          { juce::File(), juce::File(), juce::File() } },
        { "empty list", [&] { storeList (listOf ({})); }, {} },
    };

    for (const auto& c : cases)
    {
        // Removes what the previous case wrote. The first case prepares nothing and relies on the
        // file being absent.
        propsFile.deleteFile();
        c.prepare();
        EXPECT_EQ (PatchFolders::loadDirectoryList (propsFile, factory, user), c.expected) << c.label;
    }
}

TEST_F (BrowserPropertiesTest, RefreshKeepsOneDirectoryListAsLastChild)
{
    auto props = BrowserProperties::createDefault (user);
    const auto extra = root.root().getChildFile ("Extra");

    // Two refreshes with different lists: the second must replace the first, so neither a second
    // list nor a leftover Dir2 key may remain.
    BrowserProperties::refreshDirectoryList (*props, { factory, user, extra });
    BrowserProperties::refreshDirectoryList (*props, { user, extra });

    int count = 0;
    for (const auto& child : *props)
        count += child.getType() == ids::globalDirectoryList ? 1 : 0;
    EXPECT_EQ (count, 1);

    // The list has to come last, after the other settings, so it is fetched by position and not by
    // name.
    const auto list = props->getChild (props->getNumChildren() - 1);
    ASSERT_EQ (list.getType(), ids::globalDirectoryList);
    ASSERT_EQ (list.getNumProperties(), 2);
    EXPECT_EQ (list["Dir0"].toString(), user.getFullPathName());
    EXPECT_EQ (list["Dir1"].toString(), extra.getFullPathName());

    // What is written is what the next start reads back.
    juce::ValueTree file ("props");
    file.appendChild (juce::ValueTree ("user"), nullptr);
    // A ValueTree can have only one parent. Adding a copy keeps props free of this temporary file
    // tree.
    file.appendChild (props->createCopy(), nullptr);
    ASSERT_TRUE (saveValueTreeToFile (file, propsFile));
    // The expected folders differ from the defaults, factory and user, so a silent fallback would
    // fail here.
    const juce::Array<juce::File> expected { user, extra };
    EXPECT_EQ (PatchFolders::loadDirectoryList (propsFile, factory, user), expected);
}

TEST_F (BrowserPropertiesTest, ContainmentIsDecidedOnResolvedPaths)
{
    struct Case
    {
        juce::String file;
        juce::String folder;
        bool inside;
    };

    const auto base = root.root().getFullPathName();
    // "/Patches2" begins with the same text as "/Patches" but is another folder, so comparing text
    // prefixes would give the wrong answer. "/Patches/../Other" leaves the folder once resolved. A
    // folder does not count as being inside itself.
    const Case cases[] {
        { base + "/Patches/A.xml", base + "/Patches", true },
        { base + "/Patches/sub/A.xml", base + "/Patches", true },
        { base + "/Patches", base + "/Patches", false },
        { base + "/Patches2/A.xml", base + "/Patches", false },
        { base + "/Patches/../Other/A.xml", base + "/Patches", false },
        { base + "/A.xml", "", false },
        { "", base, false },
        { "relative/A.xml", base, false },
    };

    // Both sides go through fileFromStoredPath first, so the cases cover the conversion of stored
    // text as well as the comparison.
    for (const auto& c : cases)
        EXPECT_EQ (PatchFolders::isInsideFolder (PatchFolders::fileFromStoredPath (c.file),
                                                 PatchFolders::fileFromStoredPath (c.folder)),
                   c.inside)
            << c.file << " in " << c.folder;
}

} // namespace
} // namespace korvane::upb
