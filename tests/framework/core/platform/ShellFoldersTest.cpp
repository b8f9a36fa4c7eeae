/*
 * Checks which folders ShellFolders answers with under different environments and file
 * permissions. The fixture points HOME at a unique temporary folder and clears the root and XDG
 * variables, so each test starts from the same defaults and sets just what it needs. Environment
 * changes go through one ScopedEnvironment, whose destructor puts the process's own values back.
 * The permission test asks its question in a forked child, which inherits the prepared environment
 * and sends the path back through a pipe.
 */
#include "core/platform/ShellFolders.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>
#include <optional>
#include <string>

using korvane::ShellFolders;
using Folder = ShellFolders::Folder;

namespace
{
// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment
{
public:
    // A value of nullopt removes the variable, which is not the same as setting it to an empty
    // string.
    void set (const std::string& name, const std::optional<std::string>& value)
    {
        // Only the first change of a name records the old value. A test that sets XDG_CONFIG_HOME
        // after SetUp has cleared it still gets back the value from before the fixture.
        if (saved.find (name) == saved.end())
        {
            // The text is copied into a string at once, because a later setenv may invalidate the
            // pointer that getenv returned.
            const char* old = std::getenv (name.c_str());
            saved[name] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
        }

        if (value)
            ::setenv (name.c_str(), value->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ~ScopedEnvironment()
    {
        // Variables that did not exist before are removed again, not left empty. The void casts
        // give both branches of the conditional one type.
        for (auto& [name, value] : saved)
            value ? (void) ::setenv (name.c_str(), value->c_str(), 1) : (void) ::unsetenv (name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

class ShellFoldersTest : public testing::Test
{
protected:
    // Worked out while the fixture is constructed, before SetUp changes any variable; the Uuid
    // keeps parallel runs out of each other's folders.
    juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("shell-folders-" + juce::Uuid().toString());
    ScopedEnvironment env;

    void SetUp() override
    {
        home.createDirectory();
        // A root variable set in the developer's own shell would redirect every folder and hide
        // the rules under test.
        env.set (ShellFolders::rootVariable, std::nullopt);
        env.set ("HOME", home.getFullPathName().toStdString());
        for (auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR" })
            env.set (name, std::nullopt);
        // A missing system data folder: shared data falls back to the user's.
        env.set ("XDG_DATA_DIRS", home.getChildFile ("no-such-share").getFullPathName().toStdString());
    }

    void TearDown() override { home.deleteRecursively(); }
};
} // namespace

TEST_F (ShellFoldersTest, RootVariableRedirectsEveryFolder)
{
    // This folder is never created: File comparison looks at path names, so the test covers the
    // path rule alone.
    const auto root = home.getChildFile ("root");
    env.set (ShellFolders::rootVariable, root.getFullPathName().toStdString());

    EXPECT_EQ (ShellFolders::getFolder (Folder::commonApplicationData), root.getChildFile ("common"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::userApplicationData), root.getChildFile ("user"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::documents), root.getChildFile ("Documents"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::desktop), root.getChildFile ("Desktop"));
    EXPECT_EQ (ShellFolders::getProductFolder (Folder::documents, "Dunmoor"),
               root.getChildFile ("Documents/Korvane/Dunmoor"));
    EXPECT_EQ (ShellFolders::getTemporaryFolder(), root.getChildFile ("temp"));
}

TEST_F (ShellFoldersTest, TemporaryFolderIsTheSystemsWithoutARoot)
{
    const auto tmp = home.getChildFile ("tmp");
    env.set ("TMPDIR", tmp.getFullPathName().toStdString());
    EXPECT_EQ (ShellFolders::getTemporaryFolder(), tmp);
    // Asking without the flag must leave the disk untouched; the call with true below creates the
    // folder.
    EXPECT_FALSE (tmp.exists());
    EXPECT_EQ (ShellFolders::getTemporaryFolder (true), tmp);
    EXPECT_TRUE (tmp.isDirectory());
}

TEST_F (ShellFoldersTest, DefaultsFollowHomeWhenNoXdgVariableIsSet)
{
    EXPECT_EQ (ShellFolders::getFolder (Folder::userApplicationData), home.getChildFile (".config"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::commonApplicationData), home.getChildFile (".local/share"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::documents), home.getChildFile ("Documents"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::desktop), home.getChildFile ("Desktop"));
}

TEST_F (ShellFoldersTest, XdgVariablesAndUserDirsFileAreHonoured)
{
    const auto config = home.getChildFile ("cfg");
    env.set ("XDG_CONFIG_HOME", config.getFullPathName().toStdString());
    env.set ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toStdString());
    config.createDirectory();
    // The $HOME in these lines is literal text in the file, so ShellFolders has to expand it:
    // "$HOME/Dokumente" becomes the Dokumente folder in home.
    config.getChildFile ("user-dirs.dirs")
        .replaceWithText ("# written by xdg-user-dirs-update\n"
                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");

    EXPECT_EQ (ShellFolders::getFolder (Folder::userApplicationData), config);
    EXPECT_EQ (ShellFolders::getFolder (Folder::commonApplicationData), home.getChildFile ("data"));
    // SetUp removed XDG_DOCUMENTS_DIR and XDG_DESKTOP_DIR from the environment, so these names can
    // come only from the file.
    EXPECT_EQ (ShellFolders::getFolder (Folder::documents), home.getChildFile ("Dokumente"));
    EXPECT_EQ (ShellFolders::getFolder (Folder::desktop), home.getChildFile ("Schreibtisch"));

    // A relative XDG value is invalid by the XDG rules and is ignored.
    env.set ("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ (ShellFolders::getFolder (Folder::userApplicationData), home.getChildFile (".config"));
}

TEST_F (ShellFoldersTest, WritableSystemDataFolderIsUsedForSharedData)
{
    const auto system = home.getChildFile ("system-share");
    system.createDirectory();
    // The list is separated by colons, and its first entry, which exists and is writable, is the
    // expected answer.
    env.set ("XDG_DATA_DIRS", system.getFullPathName().toStdString() + ":/usr/share");

    EXPECT_EQ (ShellFolders::getFolder (Folder::commonApplicationData), system);
}

namespace
{
/** The shared data folder as a user without root's rights sees it: asked in a child process
    that gives up root first (root may write anywhere, so only another user shows the rule). */
juce::String commonDataForAnotherUser()
{
    int channel[2];
    if (::pipe (channel) != 0)
        return "pipe failed";

    const auto child = ::fork();

    if (child == 0)
    {
        ::close (channel[0]);
        // The group goes first, since a process that has given up root's user id may no longer
        // change its group. A process that is not root skips both calls. A failed drop is sent
        // back as text, so the caller's comparison fails with the reason.
        const bool dropped = ::geteuid() != 0 || (::setgid (65534) == 0 && ::setuid (65534) == 0);
        const auto answer = dropped ? ShellFolders::getFolder (Folder::commonApplicationData).getFullPathName().toStdString()
                                    : std::string ("could not drop root");
        // The _exit that follows ends the child without running the exit handlers it inherited
        // from the test program.
        [[maybe_unused]] const auto written = ::write (channel[1], answer.data(), answer.size());
        ::_exit (0);
    }

    ::close (channel[1]);
    std::string answer;
    char buffer[512];

    // read returns 0 only once every write end is closed. The parent has just closed its own copy
    // and the child's closes on exit, so the loop ends.
    for (ssize_t n; (n = ::read (channel[0], buffer, sizeof (buffer))) > 0;)
        answer.append (buffer, static_cast<size_t> (n));

    ::close (channel[0]);
    // Waiting collects the finished child, so no zombie process stays behind.
    int status = 0;
    ::waitpid (child, &status, 0);
    return juce::String (answer);
}
} // namespace

TEST_F (ShellFoldersTest, SystemFolderThisUserCannotWriteGivesThePerUserFolder)
{
    // A system share that another user installed into: its maker folder is read-only.
    const auto system = home.getChildFile ("system-share");
    const auto product = system.getChildFile ("Korvane/Dunmoor/Patches");
    ASSERT_TRUE (product.createDirectory());
    const auto userData = home.getChildFile ("user-data");
    env.set ("XDG_DATA_DIRS", system.getFullPathName().toStdString());
    env.set ("XDG_DATA_HOME", userData.getFullPathName().toStdString());

    // Walks from the product folder up to and including last. With home that means Patches,
    // Dunmoor, Korvane, system-share and home itself.
    const auto setModes = [&] (const juce::File& last, mode_t mode)
    {
        for (auto folder = product; folder != last.getParentDirectory(); folder = folder.getParentDirectory())
            ::chmod (folder.getFullPathName().toRawUTF8(), mode);
    };

    // Anyone may pass through; nobody may write (root aside, which the child gives up).
    setModes (home, 0555);

    EXPECT_EQ (commonDataForAnotherUser(), userData.getFullPathName());

    // Writable all the way down, the system folder is used again.
    setModes (home, 0777);

    EXPECT_EQ (commonDataForAnotherUser(), system.getFullPathName());

    // One product folder below that cannot be written is enough to move away.
    ::chmod (product.getFullPathName().toRawUTF8(), 0555);
    // Every folder above Patches is still 0777 here, so this one folder alone decides the answer.
    EXPECT_EQ (commonDataForAnotherUser(), userData.getFullPathName());
    // Gives write permission back before TearDown deletes the tree. The checks above use EXPECT,
    // so this line is reached even when one of them fails.
    setModes (home, 0777);
}

TEST_F (ShellFoldersTest, CreateMakesTheProductFolder)
{
    // The fresh home has no .config yet, so creating the product folder must also make its missing
    // parents.
    const auto folder = ShellFolders::getProductFolder (Folder::userApplicationData, "Tarnex", true);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder, home.getChildFile (".config/Korvane/Tarnex"));
}
