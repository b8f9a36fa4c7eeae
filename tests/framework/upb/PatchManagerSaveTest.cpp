/*
 * Checks what PatchManager writes to disk, and that a refused or failed save or rename leaves
 * files and live state as they were. A save test builds an input tree with makeInput, hands it to
 * savePatch with a folder and an overwrite flag, and usually parses the resulting file with
 * readBack, which does not go through PatchFile. The manager's current file, library, macros and
 * listener events are then compared with that result. The rename tests call static functions and
 * need no manager. Two tests at the end cover the icons that managers hold.
 */
#include "support/ScopedFileSizeLimit.h"
#include "PatchTestSupport.h"
#include "upb/PatchFile.h"

namespace korvane::upb
{
namespace
{

using test::FixturePatch;
using test::writeFixturePatch;

// The extra pairs are set after the three standard properties, so a pair with the same key
// replaces the standard value.
juce::ValueTree makeInput (const juce::String& name, std::initializer_list<std::pair<const char*, juce::var>> extra = {})
{
    juce::ValueTree input ("IVT_State");
    input.setProperty ("name", name, nullptr);
    input.setProperty ("author", "Me", nullptr);
    input.setProperty ("collection", "User", nullptr);
    for (const auto& [key, value] : extra)
        input.setProperty (key, value, nullptr);
    return input;
}

juce::ValueTree readBack (const juce::File& file)
{
    const auto xml = juce::XmlDocument::parse (file);
    // A file that is missing or cannot be parsed gives an invalid tree, whose lookups return empty
    // values instead of crashing. A check that a key is absent would pass on such a tree as well,
    // so assert that the save succeeded first.
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

class PatchManagerSaveTest : public ::testing::Test
{
protected:
    test::PatchEnvironment<> env;
};

TEST_F (PatchManagerSaveTest, FileBytesFollowThePatchFormat)
{
    auto& manager = env.makeManager();
    // The host value 0.42 appears in the file as 42.0: values are stored in the parameter's own
    // units.
    env.processor.state.getParameter ("Cutoff")->setValueNotifyingHost (0.42f);

    ASSERT_TRUE (manager.savePatch (makeInput ("Deep", { { "category", "Bass" }, { "types0", "Lead" }, { "types1", "Pluck" },
                                                         { "macro_label1", "Bass" }, { "notes", "" } }),
                                    env.user, false));

    // The exact text counts, including line endings, indentation, the wrapped attribute line and
    // the trailing comma in types. Attribute order is the writer's own: notes comes before
    // category although the input sets category first. Drive and Plain were not touched and are
    // still written, so a file holds every parameter.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<patch>\r\n"
        "  <metadata name=\"Deep\" author=\"Me\" collection=\"User\" notes=\"\" category=\"Bass\"\r\n"
        "            types=\"Lead,Pluck,\" timbres=\"\" favourite=\"0\" instrument=\"Dunmoor\"/>\r\n"
        "  <parameter_data>\r\n"
        "    <PARAM id=\"Cutoff\" value=\"42.0\"/>\r\n"
        "    <PARAM id=\"Drive\" value=\"1.0\"/>\r\n"
        "    <PARAM id=\"Plain\" value=\"5.0\"/>\r\n"
        "    <PARAM id=\"macro1\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"macro2\" value=\"0.0\"/>\r\n"
        "  </parameter_data>\r\n"
        "  <macro_data>\r\n"
        "    <macro1 name=\"Bass\"/>\r\n"
        "    <macro2 name=\"\"/>\r\n"
        "  </macro_data>\r\n"
        "</patch>\r\n";

    juce::MemoryBlock bytes;
    // Read as raw bytes, so that the line endings are part of the comparison.
    ASSERT_TRUE (env.user.getChildFile ("Deep.xml").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
}

TEST_F (PatchManagerSaveTest, InputMetadataIsJoinedAndFiltered)
{
    auto& manager = env.makeManager();

    struct Case
    {
        const char* description;
        std::initializer_list<std::pair<const char*, juce::var>> input;
        const char* key;
        const char* expected; // nullptr: the key is absent
    };
    // Each tag that is kept is followed by a comma and an empty one adds nothing: "Lead", "" and
    // "Pluck" give "Lead,Pluck,". The joined text always replaces a plain "types" value, so
    // "Given" becomes empty when there are no numbered tags. Just one digit counts as a tag
    // number, which is why types4 disappears while types10 is copied like any other key.
    const Case cases[] = {
        { "numbered tags joined, empty skipped", { { "types0", "Lead" }, { "types1", "" }, { "types2", "Pluck" } }, "types", "Lead,Pluck," },
        { "timbres joined the same way", { { "timbres3", "Warm" } }, "timbres", "Warm," },
        { "no numbered tags", {}, "types", "" },
        { "plain tag text is replaced", { { "types", "Given" } }, "types", "" },
        { "numbered keys from 10 are copied as they are", { { "types10", "Late" } }, "types10", "Late" },
        { "numbered keys below 10 never reach the file", { { "types4", "Mid" } }, "types4", nullptr },
        { "path is never saved", { { "path", "/somewhere/else.xml" } }, "path", nullptr },
        { "macro labels never reach the metadata", { { "macro_label2", "Wobble" } }, "macro_label2", nullptr },
        { "empty input keeps the default", { { "favourite", "" } }, "favourite", "0" },
        { "other keys are appended", { { "rating", "5" } }, "rating", "5" },
    };

    for (const auto& c : cases)
    {
        const auto input = makeInput ("Meta", c.input);
        // A deep copy is needed for the comparison, because another handle to the same tree would
        // change along with it.
        const auto before = input.createCopy();
        // Each row saves Meta.xml again, so from the second row on a file is replaced.
        ASSERT_TRUE (manager.savePatch (input, env.user, true)) << c.description;
        EXPECT_TRUE (input.isEquivalentTo (before)) << c.description << ": the caller's tree changed";

        const auto meta = readBack (env.user.getChildFile ("Meta.xml")).getChildWithName ("metadata");

        if (c.expected == nullptr)
            EXPECT_FALSE (meta.hasProperty (c.key)) << c.description;
        else
            EXPECT_EQ (meta[c.key].toString(), juce::String (c.expected)) << c.description;
    }
}

TEST_F (PatchManagerSaveTest, AlphaSurvivesOnlyAnOverwrite)
{
    auto& manager = env.makeManager();

    // The inputs differ only in name and the last argument is what decides: false drops alpha,
    // true keeps it, even though no Quick.xml existed beforehand.
    ASSERT_TRUE (manager.savePatch (makeInput ("Renamed", { { "alpha", "1" } }), env.user, false));
    ASSERT_TRUE (manager.savePatch (makeInput ("Quick", { { "alpha", "1" } }), env.user, true));

    EXPECT_FALSE (readBack (env.user.getChildFile ("Renamed.xml")).getChildWithName ("metadata").hasProperty ("alpha"));
    EXPECT_EQ (readBack (env.user.getChildFile ("Quick.xml")).getChildWithName ("metadata")["alpha"].toString(), "1");
}

TEST_F (PatchManagerSaveTest, MacroLabelsNameTheSavedAndTheLiveMacros)
{
    auto& manager = env.makeManager();
    ASSERT_TRUE (manager.savePatch (makeInput ("Macros", { { "macro_label1", "Growl" } }), env.user, false));

    const auto macros = readBack (env.user.getChildFile ("Macros.xml")).getChildWithName ("macro_data");
    EXPECT_EQ (macros.getChildWithName ("macro1")["name"].toString(), "Growl");
    // Reading an absent property also gives an empty string, so only hasProperty shows that a
    // macro without a label still gets a name attribute.
    EXPECT_TRUE (macros.getChildWithName ("macro2").hasProperty ("name"));
    EXPECT_EQ (macros.getChildWithName ("macro2")["name"].toString(), "");
    // Saving with a label also renames the live macro, not just the one in the file.
    EXPECT_EQ (env.macros.getMacroParameter ("macro1")->mappings["name"].toString(), "Growl");
}

TEST_F (PatchManagerSaveTest, OverwritingTheCurrentFileReplacesItInPlaceAndReportsASave)
{
    const auto file = writeFixturePatch (env.user, { "Mine", { { "Cutoff", 10.0 } } });
    auto& manager = env.makeManager();
    manager.loadPatchFile (file);
    env.processor.state.getParameter ("Cutoff")->setValueNotifyingHost (0.9f);
    // Drops the events of the load above, so that front and back belong to the save.
    env.listener.events.clear();

    // The name leads to the same Mine.xml that is already loaded, which makes this an overwrite of
    // the current file.
    ASSERT_TRUE (manager.savePatch (makeInput ("Mine"), env.user, true));

    EXPECT_EQ (manager.getCurrentPatchFile(), file);
    // Only the two ends are fixed: "loaded" comes first and "saved" last, and what lies between is
    // left open.
    EXPECT_EQ (env.listener.events.front(), "loaded");
    EXPECT_EQ (env.listener.events.back(), "saved");
    EXPECT_EQ (readBack (file).getChildWithName ("parameter_data").getChildWithProperty ("id", "Cutoff")["value"].toString(), "90.0");

    // Replaced in place: the library has one entry for it, and nothing went to the trash.
    int entries = 0;
    for (const auto& entry : manager.getLibrary().getLibrary())
        entries += entry["path"].toString() == file.getFullPathName() ? 1 : 0;
    // Fails both when the save adds a second entry and when it loses the existing one.
    EXPECT_EQ (entries, 1);
}

TEST_F (PatchManagerSaveTest, SavingUnderANewNameMovesTheCurrentFileWithoutASave)
{
    const auto old = writeFixturePatch (env.user, { "Old", {} });
    auto& manager = env.makeManager();
    manager.loadPatchFile (old);
    env.listener.events.clear();

    ASSERT_TRUE (manager.savePatch (makeInput ("Fresh"), env.user, false));

    EXPECT_EQ (manager.getCurrentPatchFile(), env.user.getChildFile ("Fresh.xml"));
    EXPECT_EQ (manager.getCurrentPatchName(), "Fresh");
    // Saving under another name is a copy, not a rename: the earlier file stays on disk.
    EXPECT_TRUE (old.existsAsFile());
    // The new file becomes current through a load alone, so a listener waiting for "saved" hears
    // nothing in this case.
    EXPECT_EQ (std::count (env.listener.events.begin(), env.listener.events.end(), "saved"), 0);
    EXPECT_EQ (env.listener.events.front(), "loaded");
}

TEST_F (PatchManagerSaveTest, AFailedWriteLosesNothingAndIsReported)
{
    const auto file = writeFixturePatch (env.user, { "Precious", { { "Cutoff", 12.0 } } });
    const auto original = file.loadFileAsString();
    auto& manager = env.makeManager();
    manager.loadPatchFile (file);
    // Has to be a deep copy; a plain handle would follow the manager's tree and the comparison
    // below could never fail.
    const auto patchBefore = manager.getCurrentPatch().createCopy();
    // Makes the live value differ from the file, so a save that got through in part would show.
    env.processor.state.getParameter ("Cutoff")->setValueNotifyingHost (0.8f);
    // Measured on the loaded patch, not on the tree about to be saved, so half of it is only a
    // rough point within the write.
    const auto size = PatchFile::toBytes (patchBefore).getSize();

    struct Case { const char* description; rlim_t limit; };
    const Case cases[] = { { "nothing can be written", 0 }, { "write fails halfway", size / 2 } };

    for (const auto& c : cases)
    {
        env.listener.events.clear();
        env.listener.warnings.clear();
        bool saved = true;
        {
            test::ScopedFileSizeLimit limit (c.limit);
            saved = manager.savePatch (makeInput ("Precious", { { "macro_label1", "Lost?" } }), env.user, true);
        }

        EXPECT_FALSE (saved) << c.description;
        EXPECT_EQ (file.loadFileAsString(), original) << c.description;
        // A failure is reported by exactly one warning and no event, so listeners never react to a
        // save that did not happen.
        EXPECT_EQ (env.listener.warnings.size(), 1u) << c.description;
        EXPECT_TRUE (env.listener.events.empty()) << c.description;
        EXPECT_TRUE (manager.getCurrentPatch().isEquivalentTo (patchBefore)) << c.description;
        EXPECT_EQ (manager.getCurrentPatchFile(), file) << c.description;
        // The file is still on disk, so its library entry must survive the failed overwrite too.
        EXPECT_TRUE (manager.getLibrary().getLibrary().getChildWithProperty ("path", file.getFullPathName()).isValid()) << c.description;
        EXPECT_EQ (env.user.getNumberOfChildFiles (juce::File::findFiles), 1) << c.description << ": a temporary file was left";
    }

    // The label "Lost?" was part of both failed saves, yet the macro keeps its name: labels reach
    // the live macros only when the write succeeds.
    EXPECT_EQ (env.macros.getMacroParameter ("macro1")->mappings["name"].toString(), "Macro 1");
}

TEST_F (PatchManagerSaveTest, NamesAndFoldersThatEscapeArefused)
{
    auto& manager = env.makeManager();
    // Only a path at this point; the folder does not exist and a refused save must not create it.
    const auto outside = env.root.root().getChildFile ("outside");

    struct Case { const char* description; juce::String name; juce::File folder; };
    // The first six rows pair a bad name with a permitted folder, the last a good name with a
    // folder that is not permitted, so each check is tested alone.
    const Case cases[] = {
        { "empty name", "", env.user },
        { "parent folder", "..", env.user },
        { "traversal", "../../outside/Evil", env.user },
        { "separator", "sub/Evil", env.user },
        { "backslash", "sub\\Evil", env.user },
        { "control character", "Evil\n", env.user },
        { "folder outside the patch folders", "Evil", outside },
    };

    for (const auto& c : cases)
    {
        env.listener.warnings.clear();
        EXPECT_FALSE (manager.savePatch (makeInput (c.name), c.folder, false)) << c.description;
        EXPECT_EQ (env.listener.warnings.size(), 1u) << c.description;
    }

    EXPECT_FALSE (outside.exists());
    // Directories are counted as well, because a save of "sub/Evil" might leave a "sub" folder
    // behind even without a file.
    EXPECT_EQ (env.user.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (env.listener.events.empty());
}

TEST_F (PatchManagerSaveTest, AFolderTheUserChoseTakesASaveButNothingBesideOrBelowIt)
{
    auto& manager = env.makeManager();
    const auto chosen = env.root.root().getChildFile ("chosen");
    // Created in advance, so that the refusal further down cannot be put down to a missing folder.
    chosen.getChildFile ("below").createDirectory();
    // The permission covers this one folder: neither its subfolders nor its neighbours are
    // included.
    manager.allowSaveFolder (chosen);

    ASSERT_TRUE (manager.savePatch (makeInput ("Roam"), chosen, false));
    EXPECT_TRUE (chosen.getChildFile ("Roam.xml").existsAsFile());
    EXPECT_EQ (manager.getCurrentPatchFile(), chosen.getChildFile ("Roam.xml"));

    // Still one plain name in that very folder.
    for (const auto& [name, folder] : { std::pair { juce::String ("../Evil"), chosen },
                                        std::pair { juce::String ("Evil"), chosen.getChildFile ("below") },
                                        std::pair { juce::String ("Evil"), env.root.root().getChildFile ("other") } })
    {
        SCOPED_TRACE (name + " in " + folder.getFullPathName());
        EXPECT_FALSE (manager.savePatch (makeInput (name), folder, false));
    }

    // This is where "../Evil" would land when resolved from the chosen folder.
    EXPECT_FALSE (env.root.root().getChildFile ("Evil.xml").exists());
    EXPECT_FALSE (chosen.getChildFile ("below").getChildFile ("Evil.xml").exists());
}

TEST_F (PatchManagerSaveTest, RenamesRewriteInsideTheFolderAndRemoveTheOldFileLast)
{
    const auto old = writeFixturePatch (env.user, { "Before", { { "Cutoff", 3.0 } } });

    // Stands in for a library entry. The tests change its properties step by step and the rename
    // functions take the new values from it.
    juce::ValueTree entry ("Patch");
    entry.setProperty ("name", "Before", nullptr);
    entry.setProperty ("path", old.getFullPathName(), nullptr);
    entry.setProperty ("collection", "Renamed Col", nullptr);

    // Same name: the file is rewritten in place and stays.
    ASSERT_TRUE (PatchManager::renamePatch (entry, env.user.getFullPathName(), old.getFullPathName()));
    EXPECT_TRUE (old.existsAsFile());

    // Takes no file argument, so the file is found through the entry's path property.
    ASSERT_TRUE (PatchManager::renameCollection (entry, env.user.getFullPathName()));
    EXPECT_EQ (readBack (old).getChildWithName ("metadata")["collection"].toString(), "Renamed Col");

    entry.setProperty ("name", "After", nullptr);
    // The file to rename is given by the last argument. The entry's path property is not updated
    // by this test and still names Before.xml afterwards.
    ASSERT_TRUE (PatchManager::renamePatch (entry, env.user.getFullPathName(), old.getFullPathName()));
    const auto renamed = env.user.getChildFile ("After.xml");
    EXPECT_FALSE (old.existsAsFile());
    EXPECT_EQ (readBack (renamed).getChildWithName ("metadata")["name"].toString(), "After");
    // The sound data moves along with the file: Cutoff is still the 3 that was written at the
    // start.
    EXPECT_EQ (readBack (renamed).getChildWithName ("parameter_data").getChild (0)["value"].toString(), "3.0");

    // A name that escapes, or an old file outside the folder, writes and deletes nothing.
    entry.setProperty ("name", "../Escaped", nullptr);
    EXPECT_FALSE (PatchManager::renamePatch (entry, env.user.getFullPathName(), renamed.getFullPathName()));
    // Lies beside the user folder, not in it. The new name is valid this time, so only the
    // location of the old file can cause the refusal.
    const auto stranger = test::writeTextFile (env.root.root().getChildFile ("stranger.xml"), "<patch/>");
    entry.setProperty ("name", "Stranger", nullptr);
    EXPECT_FALSE (PatchManager::renamePatch (entry, env.user.getFullPathName(), stranger.getFullPathName()));
    EXPECT_TRUE (stranger.existsAsFile());
    EXPECT_TRUE (renamed.existsAsFile());
}

TEST_F (PatchManagerSaveTest, AFailedRenameKeepsTheOldFile)
{
    const auto old = writeFixturePatch (env.user, { "Keep", {} });
    const auto original = old.loadFileAsString();

    juce::ValueTree entry ("Patch");
    entry.setProperty ("name", "NewName", nullptr);

    bool renamed = true;
    {
        // length counts characters, not bytes, which is close enough for a limit that only has to
        // cut the write off partway.
        test::ScopedFileSizeLimit limit (static_cast<rlim_t> (original.length() / 2));
        renamed = PatchManager::renamePatch (entry, env.user.getFullPathName(), old.getFullPathName());
    }

    EXPECT_FALSE (renamed);
    EXPECT_EQ (old.loadFileAsString(), original);
    // Neither half a file nor an empty one may remain under the new name.
    EXPECT_FALSE (env.user.getChildFile ("NewName.xml").exists());
}

TEST_F (PatchManagerSaveTest, ManagersAliveTogetherShareTheirIconPixels)
{
    auto& first = env.makeManager();
    // Built over the same processor state while the first manager is still alive, since the
    // sharing is only expected between managers that exist together.
    PatchManager second (env.processor.state, PatchFolders::getPropertiesFile (korvane::test::testProduct));

    for (size_t i = 0; i < 5; ++i)
    {
        // Two invalid images both have null pixel data and would compare as equal, so validity is
        // asserted first.
        ASSERT_TRUE (first.getIcons()[i].isValid()) << i;
        // Compares the pointers to the pixel data: the managers must hold the same pixels, not
        // merely pictures that look alike.
        EXPECT_EQ (first.getIcons()[i].getPixelData(), second.getIcons()[i].getPixelData()) << i;
    }
}

TEST_F (PatchManagerSaveTest, IconsAreDrawnInTheMiddleHalf)
{
    auto& manager = env.makeManager();
    // Expected side length in pixels for each icon, in the order of getIcons; only the last one is
    // larger.
    const int sides[] = { 50, 50, 50, 50, 75 };

    for (size_t i = 0; i < 5; ++i)
    {
        const auto& icon = manager.getIcons()[i];
        ASSERT_TRUE (icon.isValid()) << i;
        EXPECT_EQ (icon.getWidth(), sides[i]);
        EXPECT_EQ (icon.getHeight(), sides[i]);
        EXPECT_TRUE (icon.hasAlphaChannel());

        int outside = 0, inside = 0;
        for (int y = 0; y < icon.getHeight(); ++y)
            for (int x = 0; x < icon.getWidth(); ++x)
            {
                const auto alpha = icon.getPixelAt (x, y).getAlpha();
                // Integer division with one pixel added includes every pixel the exact middle half
                // touches. For side 50 that half runs from 12.5 to 37.5, which gives pixels 12 to
                // 37; for side 75 it runs from 18.75 to 56.25, which gives 18 to 56.
                const bool inMiddle = x >= sides[i] / 4 && x < sides[i] * 3 / 4 + 1 && y >= sides[i] / 4 && y < sides[i] * 3 / 4 + 1;
                (inMiddle ? inside : outside) += alpha > 0 ? 1 : 0;
            }

        EXPECT_EQ (outside, 0) << i;
        // A blank icon would pass the check above, so something must be drawn inside.
        EXPECT_GT (inside, 0) << i;
    }
}

} // namespace
} // namespace korvane::upb
