#include "EarlierPatchTestSupport.h"

namespace korvane::test
{
namespace
{

/** A folder added above a listed one holds that folder's files a second time. */
TEST (EarlierNestedFolders, ARebuildTakesEachFileOnceWhenListedFoldersNest)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.user, { "Inner" });
    writeFixturePatch (env.user.getChildFile ("Deep"), { "Deeper" });
    const auto parent = env.user.getParentDirectory();
    writeFixturePatch (parent, { "Beside" });
    const auto copy = writeFixturePatch (parent.getChildFile ("Copies"), { "Inner", {}, {}, "patch", "Inner Copy" });

    struct Case
    {
        const char* what;
        juce::Array<juce::File> folders;
    };

    const Case cases[] {
        { "parent after its child", { env.factory, env.user, parent } },
        { "parent before its child", { env.factory, parent, env.user } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& manager = env.makeManager (c.folders);
        juce::Array<juce::File> found;

        TestWorker worker ([&] (KVJuce_UPB_Worker& w) { env.library().rebuildFromFolders (&w, manager.getPatchFolders(), found, {}); });
        ASSERT_TRUE (worker.runToEnd());
        env.library().applyPendingRebuild();

        auto names = env.entryNames();
        names.sort (false);
        EXPECT_EQ (names, juce::StringArray ({ "Beside", "Deeper", "Inner" }));
        // The two "Inner" files are the one real duplicate; which is met first depends on the
        // order the file system lists the parent's files in.
        ASSERT_EQ (env.library().duplicateFiles.size(), 1) << env.library().duplicateFiles.joinIntoString (", ");
        EXPECT_TRUE (env.library().duplicateFiles[0] == copy.getFullPathName()
                     || env.library().duplicateFiles[0] == env.user.getChildFile ("Inner.xml").getFullPathName());
        ASSERT_EQ (worker.progress.size(), 4u) << "each file counted once";
        EXPECT_DOUBLE_EQ (worker.progress.back(), 1.0);
    }
}

} // namespace
} // namespace korvane::test
