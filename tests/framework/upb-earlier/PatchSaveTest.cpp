/*
 * Saves and rewrites patch files, then checks that the disk, the library, the current patch and
 * the listeners agree. A successful savePatch writes the file, makes it current and loads it back
 * through the library, which shows as "loaded", "started", "loaded". A refused or failed one
 * returns false with one warning and leaves the old state alone. Some tests cap the file size to
 * make a write fail part way, and the cap is lifted before the results are read.
 */
#include "EarlierPatchTestSupport.h"

#include "support/ScopedFileSizeLimit.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::test
{
namespace
{

using Events = std::vector<std::string>;

// Holds just a name and a collection, so the other attributes of a saved file come from the
// defaults of an empty patch.
juce::ValueTree namedMetadata (const juce::String& name)
{
    juce::ValueTree metadata (ids::metadata);
    metadata.setProperty (ids::name, name, nullptr);
    metadata.setProperty (ids::collection, "User", nullptr);
    return metadata;
}

TEST (EarlierPatchSave, ANewNameBecomesCurrentAndIsLoadedBackThroughTheLibrary)
{
    EarlierPatchEnvironment<> env;
    const auto original = writeFixturePatch (env.factory, { "Original", { { "Cutoff", "300" } } });
    auto& manager = env.makeManager();
    RecordingLibraryListener libraryEvents;
    env.library().addListener (&libraryEvents);

    manager.loadPatchFile (original.getFullPathName());
    // Moves Cutoff away from the loaded 300, so the new file must carry the live value and not the
    // one from the original patch. The plain value is read back, as the range decides what 0.5
    // means.
    env.processor.state.getParameter ("Cutoff")->setValueNotifyingHost (0.5f);
    const auto cutoff = env.processor.plain ("Cutoff");
    env.listener.events.clear();

    auto metadata = namedMetadata ("Fresh");
    ASSERT_TRUE (manager.savePatch (metadata, env.user, false));

    const auto file = env.user.getChildFile ("Fresh.xml");
    // The first "loaded" comes from the save making its own patch current, the other two from the
    // library loading the new file.
    EXPECT_EQ (env.listener.events, (Events { "loaded", "started", "loaded" }));
    EXPECT_EQ (manager.getCurrentPatchFile(), file.getFullPathName());
    EXPECT_EQ (manager.getCurrentPatchName(), "Fresh");
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), cutoff);
    EXPECT_EQ (libraryEvents.added, juce::StringArray ({ "Fresh" }));
    EXPECT_TRUE (static_cast<bool> (env.library().findEntry ("Fresh")[ids::selected]));
    EXPECT_EQ (env.library().findEntry ("Fresh")[ids::path].toString(), file.getFullPathName());
    EXPECT_TRUE (original.existsAsFile());

    // The listener is a local that is destroyed before the environment, so the library must let go
    // of it first.
    env.library().removeListener (&libraryEvents);
}

TEST (EarlierPatchSave, AQuickSaveOverTheCurrentFileIsAnnouncedLast)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    auto metadata = namedMetadata ("Again");
    // This first save creates the file that the quick save below then overwrites.
    ASSERT_TRUE (manager.savePatch (metadata, env.user, false));
    env.listener.events.clear();

    env.processor.state.getParameter ("Drive")->setValueNotifyingHost (0.9f);
    ASSERT_TRUE (manager.savePatch (metadata, env.user, true));

    // "saved" comes after the reload, so a listener that reacts to it already sees the new patch
    // as current.
    EXPECT_EQ (env.listener.events, (Events { "loaded", "started", "loaded", "saved" }));
    EXPECT_EQ (env.entryNames(), juce::StringArray ({ "Again" })) << "the entry is replaced, not doubled";

    const auto saved = KVJuce_UPB_PatchFile::read (env.user.getChildFile ("Again.xml")).getChildWithName (ids::parameter_data);
    // The host value 0.9 is 9 in Drive's range of 0 to 10, which shows that the file was really
    // rewritten and not just announced.
    EXPECT_FLOAT_EQ (static_cast<float> (static_cast<double> (saved.getChildWithProperty (ids::id, "Drive")[ids::value])), 9.0f);
}

TEST (EarlierPatchSave, ANameBecomesOneSafeFileNameInsideTheFolder)
{
    struct Case
    {
        const char* name;
        const char* fileName;  // empty: refused
    };

    // Slashes of both kinds and control characters become "_", dots at either end go, and an inner
    // pair of dots shrinks to one: "../../escape" gives "_._escape". What counts is whether
    // something is left, so ".." is refused while "/" passes as "_". Two cases share a file name,
    // and the second still saves although overwrite is false.
    const std::vector<Case> cases {
        { "Plain Name", "Plain Name.xml" },
        { "Bass/Lead", "Bass_Lead.xml" },
        { "..\\..\\escape", "_._escape.xml" },
        { "../../escape", "_._escape.xml" },
        { ".hidden", "hidden.xml" },
        { "Tab\tand\nline", "Tab_and_line.xml" },
        { "Ends with dots...", "Ends with dots.xml" },
        { "", "" },
        { "   ", "" },
        { "..", "" },
        { "/", "_.xml" },
    };

    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("name \"") + c.name + "\"");
        env.listener.warnings.clear();
        // Counts files under the whole test root and not just the user folder, so a refused name
        // that wrote somewhere else would be noticed.
        const auto before = env.root.root().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size();

        auto metadata = namedMetadata (c.name);
        const auto saved = manager.savePatch (metadata, env.user, false);
        const auto after = env.user.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);

        if (juce::String (c.fileName).isEmpty())
        {
            EXPECT_FALSE (saved);
            EXPECT_EQ (env.listener.warnings.size(), 1);
            EXPECT_EQ (env.root.root().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(), before);
            continue;
        }

        EXPECT_TRUE (saved);
        EXPECT_TRUE (env.listener.warnings.isEmpty());
        const auto file = env.user.getChildFile (c.fileName);
        ASSERT_TRUE (file.existsAsFile());
        // "Bass/Lead" must not end up as a file in a subfolder "Bass".
        EXPECT_EQ (file.getParentDirectory(), env.user);
        EXPECT_EQ (KVJuce_UPB_PatchFile::read (file).getChildWithName (ids::metadata)[ids::name].toString(), c.name)
            << "the name itself is kept";
    }
}

TEST (EarlierPatchSave, AFolderOutsideThePatchFoldersIsRefused)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();
    const auto outside = env.root.root().getChildFile ("Elsewhere");

    // The second folder starts from the user folder but steps out of it with "..", so a check on
    // how the path begins would not be enough if the dots were left in. The last one is an empty
    // path.
    for (const auto& folder : { outside, env.user.getChildFile ("../Escaped"), juce::File() })
    {
        SCOPED_TRACE (folder.getFullPathName());
        env.listener.warnings.clear();
        auto metadata = namedMetadata ("Out");

        EXPECT_FALSE (manager.savePatch (metadata, folder, false));
        EXPECT_EQ (env.listener.warnings.size(), 1);
        EXPECT_FALSE (folder.getChildFile ("Out.xml").exists());
    }

    auto metadata = namedMetadata ("Sub");
    EXPECT_TRUE (manager.savePatch (metadata, env.user.getChildFile ("Sub Folder"), false)) << "a folder inside a patch folder is fine";
}

TEST (EarlierPatchSave, AFailedWriteLosesNothingAndChangesNothing)
{
    EarlierPatchEnvironment<> env;
    const auto existing = writeFixturePatch (env.user, { "Keep", { { "Cutoff", "123" } } });
    const auto current = writeFixturePatch (env.factory, { "Current", { { "Cutoff", "456" } } });
    auto& manager = env.makeManager();
    manager.setSelectedPatch ("Current");

    // The bytes and the library are recorded before the first attempt, so both failures are
    // measured against the same state.
    const auto oldBytes = fileBytes (existing);
    // Without createCopy this would be a second handle to the live tree, and the comparison below
    // would match whatever happened.
    const auto libraryBefore = env.library().libraryTree.createCopy();

    // A folder path beneath a plain file cannot be created, even by root.
    const auto blocker = writeTextFile (env.user.getChildFile ("blocker"), "x");

    struct Case
    {
        const char* label;
        juce::String name;
        juce::File folder;
        bool limitFileSize;
    };

    // The first case writes over an existing patch, whose old bytes must survive the broken write.
    // The second fails before there is a folder to write in.
    const std::vector<Case> cases {
        { "the disk fills halfway", "Keep", env.user, true },
        { "the folder cannot be made", "Nowhere", blocker.getChildFile ("Sub"), false },
    };

    env.listener.events.clear();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        env.listener.warnings.clear();
        auto metadata = namedMetadata (c.name);
        // Starts as true, so that a false below can come from savePatch alone.
        bool saved = true;

        {
            // The limit is made only for the cases that need it and ends with this block, so it
            // cannot disturb the checks that follow. A limit of 40 bytes is already passed by the
            // XML declaration with its empty line, which take 38 characters and two CR LF pairs,
            // 42 in all.
            std::unique_ptr<ScopedFileSizeLimit> limit;

            if (c.limitFileSize)
                limit = std::make_unique<ScopedFileSizeLimit> (40);

            saved = manager.savePatch (metadata, c.folder, false);
        }

        EXPECT_FALSE (saved);
        EXPECT_EQ (env.listener.warnings.size(), 1);
        EXPECT_TRUE (env.listener.events.empty()) << "nothing became current";
        EXPECT_EQ (manager.getCurrentPatchName(), "Current");
        EXPECT_EQ (manager.getCurrentPatchFile(), current.getFullPathName());
        EXPECT_TRUE (env.library().libraryTree.isEquivalentTo (libraryBefore));
        EXPECT_EQ (fileBytes (existing), oldBytes);
        // The two files are Keep.xml and the blocker; Current.xml lies in the factory folder and
        // does not count here.
        EXPECT_EQ (env.user.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(), 2)
            << "no temporary file is left behind";
    }
}

TEST (EarlierPatchSave, ACollectionRenameRewritesTheEntrysOwnFile)
{
    EarlierPatchEnvironment<> env;
    // The patch's name and its file name differ, so a rewrite that built the path from the name
    // would miss this file.
    const auto file = writeFixturePatch (env.user, { "Renamed Later", { { "Cutoff", "250" } }, {}, "patch", "Stored Under Another Name" });
    auto& manager = env.makeManager();

    // The copy lets the test change the collection without touching the library's own entry.
    auto entry = env.library().findEntry ("Renamed Later").createCopy();
    entry.setProperty (ids::collection, "Moved", nullptr);

    ASSERT_TRUE (manager.rewritePatchCollection (entry, env.user.getFullPathName()));

    const auto rewritten = KVJuce_UPB_PatchFile::read (file);
    EXPECT_EQ (rewritten.getChildWithName (ids::metadata)[ids::collection].toString(), "Moved");
    // Author and Cutoff must come through unchanged, as the rewrite replaces the collection and
    // not the whole patch with what the entry holds.
    EXPECT_EQ (rewritten.getChildWithName (ids::metadata)[ids::author].toString(), "Fixture");
    EXPECT_EQ (rewritten.getChildWithName (ids::parameter_data).getChildWithProperty (ids::id, "Cutoff")[ids::value].toString(), "250");
    EXPECT_FALSE (env.user.getChildFile ("Renamed Later.xml").exists());
    // Reading the file and turning it into bytes again must give the same text, which holds only
    // if it was written by the same rules.
    EXPECT_EQ (fileBytes (file).toString(), KVJuce_UPB_PatchFile::toBytes (rewritten).toString()) << "written in the patch format";
}

TEST (EarlierPatchSave, ACollectionRenameTouchesNoFileOutsideThePatchFoldersOrOnAFailedWrite)
{
    EarlierPatchEnvironment<> env;
    const auto outside = writeFixturePatch (env.root.root().getChildFile ("Elsewhere"), { "Outside" });
    const auto inside = writeFixturePatch (env.user, { "Inside" });
    auto& manager = env.makeManager();

    struct Case
    {
        const char* label;
        juce::File file;
        juce::String folder;
        bool limitFileSize;
    };

    // In the second case both the file and the folder are patch locations, but they do not belong
    // together, and that alone is enough for a refusal.
    const std::vector<Case> cases {
        { "outside the patch folders", outside, outside.getParentDirectory().getFullPathName(), false },
        { "another folder than the file's", inside, env.factory.getFullPathName(), false },
        { "the disk fills halfway", inside, env.user.getFullPathName(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto before = fileBytes (c.file);

        // The entry is built by hand so that its path can point to a file outside the patch
        // folders.
        juce::ValueTree entry (ids::Patch);
        entry.setProperty (ids::name, c.file.getFileNameWithoutExtension(), nullptr);
        entry.setProperty (ids::path, c.file.getFullPathName(), nullptr);
        entry.setProperty (ids::collection, "Moved", nullptr);

        bool rewritten = true;
        {
            std::unique_ptr<ScopedFileSizeLimit> limit;

            if (c.limitFileSize)
                limit = std::make_unique<ScopedFileSizeLimit> (40);

            rewritten = manager.rewritePatchCollection (entry, c.folder);
        }

        EXPECT_FALSE (rewritten);
        // The old bytes must be intact in all three cases, also where the write began and broke
        // off.
        EXPECT_EQ (fileBytes (c.file), before);
    }
}

} // namespace
} // namespace korvane::test
