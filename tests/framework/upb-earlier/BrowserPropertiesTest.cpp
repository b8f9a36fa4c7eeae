#include "EarlierPatchTestSupport.h"

#include "core/files/ValueTreeFile.h"
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"

namespace korvane::test
{
namespace
{

juce::StringArray childTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;

    for (const auto& child : tree)
        types.add (child.getType().toString());

    return types;
}

const juce::StringArray defaultOrder { "GlobalDirectoryList", "ProgChangeSlots", "AndOrStates", "QsConfimationState",
                                       "ProgChangeOverwriteState", "PatchSortState", "LastDirectorySaved" };

TEST (EarlierBrowserProperties, DefaultsHoldSevenChildrenAnd128FreeSlots)
{
    const juce::File factory ("/data/Factory"), user ("/data/User");
    const auto props = KVJuce_UPB_BrowserProperties::createDefaults ({ factory, user });

    EXPECT_TRUE (props.hasType (ids::UPB_Props));
    EXPECT_EQ (childTypes (props), defaultOrder);

    const auto folders = props.getChildWithName (ids::GlobalDirectoryList);
    EXPECT_EQ (folders["Dir0"].toString(), factory.getFullPathName());
    EXPECT_EQ (folders["Dir1"].toString(), user.getFullPathName());

    const auto slots = props.getChildWithName (ids::ProgChangeSlots);
    ASSERT_EQ (slots.getNumChildren(), 128);

    for (int i = 0; i < 128; ++i)
    {
        const auto slot = slots.getChild (i);
        EXPECT_EQ (slot.getType().toString(), "Slot" + juce::String (i + 1));
        EXPECT_EQ (slot[ids::assigned_patch].toString(), "Empty");
        EXPECT_TRUE (slot.hasProperty (ids::path));
        EXPECT_EQ (slot[ids::path].toString(), "");
    }

    EXPECT_EQ (props.getChildWithName (ids::AndOrStates)[ids::typeAndFilterState].toString(), "or");
    EXPECT_EQ (props.getChildWithName (ids::AndOrStates)[ids::timbreAndFilterState].toString(), "or");
    EXPECT_TRUE (static_cast<bool> (props.getChildWithName (ids::QsConfimationState)[ids::state]));
    EXPECT_TRUE (static_cast<bool> (props.getChildWithName (ids::ProgChangeOverwriteState)[ids::state]));
    EXPECT_EQ (static_cast<int> (props.getChildWithName (ids::PatchSortState)[ids::id]), 4);
    EXPECT_EQ (props.getChildWithName (ids::LastDirectorySaved)[ids::state].toString(), user.getFullPathName());

    EXPECT_EQ (KVJuce_UPB_BrowserProperties::createDefaults ({ factory }).getChildWithName (ids::LastDirectorySaved)[ids::state].toString(), "");
}

TEST (EarlierBrowserProperties, ASavedCopyKeepsItsValuesAndGetsMissingChildrenBack)
{
    EarlierPatchEnvironment<> env;

    auto saved = KVJuce_UPB_BrowserProperties::createDefaults ({ env.factory, env.user });
    saved.getChildWithName (ids::PatchSortState).setProperty (ids::id, 2, nullptr);
    saved.removeChild (saved.getChildWithName (ids::AndOrStates), nullptr);
    auto slots = saved.getChildWithName (ids::ProgChangeSlots);
    slots.getChild (4).setProperty (ids::assigned_patch, "Kept", nullptr);
    while (slots.getNumChildren() > 10)
        slots.removeChild (10, nullptr);

    juce::ValueTree file ("props");
    file.appendChild (saved, nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (file, env.propsFile));

    auto& manager = env.makeManager();
    const auto& props = *manager.getBrowserProperties();

    EXPECT_EQ (static_cast<int> (props.getChildWithName (ids::PatchSortState)[ids::id]), 2);
    EXPECT_EQ (props.getChildWithName (ids::AndOrStates)[ids::typeAndFilterState].toString(), "or");
    const auto restoredSlots = props.getChildWithName (ids::ProgChangeSlots);
    ASSERT_EQ (restoredSlots.getNumChildren(), 128);
    EXPECT_EQ (restoredSlots.getChild (4)[ids::assigned_patch].toString(), "Kept");
    EXPECT_EQ (restoredSlots.getChild (127).getType().toString(), "Slot128");
    EXPECT_EQ (restoredSlots.getChild (127)[ids::assigned_patch].toString(), "Empty");

    // A whole missing slot list comes back too.
    saved.removeChild (saved.getChildWithName (ids::ProgChangeSlots), nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (file, env.propsFile));
    EXPECT_EQ (env.makeManager().getBrowserProperties()->getChildWithName (ids::ProgChangeSlots).getNumChildren(), 128);
}

TEST (EarlierBrowserProperties, TheFolderListIsRebuiltFromTheLiveFoldersAsTheLastChild)
{
    EarlierPatchEnvironment<> env;
    const auto extra = env.root.root().getChildFile ("Extra Patches");
    auto& manager = env.makeManager();
    manager.getPatchFolders().add (extra);

    manager.getBrowserProperties();
    const auto& props = *manager.getBrowserProperties();

    juce::StringArray expectedOrder (defaultOrder);
    expectedOrder.remove (0);
    expectedOrder.add ("GlobalDirectoryList");
    EXPECT_EQ (childTypes (props), expectedOrder);

    const auto list = props.getChildWithName (ids::GlobalDirectoryList);
    EXPECT_EQ (list.getNumProperties(), 3);
    EXPECT_EQ (list["Dir2"].toString(), extra.getFullPathName());
    EXPECT_EQ (KVJuce_UPB_BrowserProperties::readDirectoryList (list), (juce::Array<juce::File> { env.factory, env.user, extra }));
}

TEST (EarlierBrowserProperties, StoredFolderTextsThatAreNoAbsolutePathsGiveEmptyFolders)
{
    juce::ValueTree list (ids::GlobalDirectoryList);
    list.setProperty ("Dir0", "/data/Factory", nullptr);
    list.setProperty ("Dir1", "relative/User", nullptr);
    list.setProperty ("Dir3", "/data/Skipped Index", nullptr);

    EXPECT_EQ (KVJuce_UPB_BrowserProperties::readDirectoryList (list),
               (juce::Array<juce::File> { juce::File ("/data/Factory"), juce::File(), juce::File() }));
}

} // namespace
} // namespace korvane::test
