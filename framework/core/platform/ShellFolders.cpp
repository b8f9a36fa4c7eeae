#include "ShellFolders.h"

#include <cstdlib>

namespace korvane
{
namespace
{
juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

juce::File home()
{
    const auto fromEnvironment = environment ("HOME");
    return fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment)
                                        : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File absoluteOr (const juce::String& path, const juce::File& fallback)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : fallback;
}

juce::File configHome() { return absoluteOr (environment ("XDG_CONFIG_HOME"), home().getChildFile (".config")); }
juce::File dataHome()   { return absoluteOr (environment ("XDG_DATA_HOME"), home().getChildFile (".local/share")); }

// user-dirs.dirs holds lines such as XDG_DOCUMENTS_DIR="$HOME/Documents".
juce::File userDirectory (const char* key, const char* fallbackName)
{
    const auto fromEnvironment = environment (key);
    if (juce::File::isAbsolutePath (fromEnvironment))
        return juce::File (fromEnvironment);

    juce::StringArray lines;
    configHome().getChildFile ("user-dirs.dirs").readLines (lines);

    for (auto line : lines)
    {
        line = line.trim();
        if (! line.startsWith (juce::String (key) + "="))
            continue;

        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
        if (value.startsWith ("$HOME"))
            value = home().getFullPathName() + value.substring (5);

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
    }

    return home().getChildFile (fallbackName);
}

// True when the folder and the folders below it (a few levels deep) can all be written.
bool canWriteTree (const juce::File& folder, int levels)
{
    if (! folder.hasWriteAccess())
        return false;

    if (levels > 0)
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
            if (! canWriteTree (entry.getFile(), levels - 1))
                return false;

    return true;
}

// Shared data goes to the first system data folder when this user can write there: its
// maker's folder (with the product folders below it) when it exists, else the folder itself.
// Otherwise it goes to the user's own data folder, so a second user's install never tries to
// write into files another user owns.
juce::File commonData()
{
    auto dataDirs = juce::StringArray::fromTokens (environment ("XDG_DATA_DIRS"), ":", "");
    dataDirs.removeEmptyStrings();
    const juce::File system (dataDirs.isEmpty() || ! juce::File::isAbsolutePath (dataDirs[0])
                                 ? juce::String ("/usr/local/share") : dataDirs[0]);
    const auto maker = system.getChildFile ("Korvane");

    // Korvane/<product>/<kind>: three levels hold every shared file.
    const bool writable = maker.isDirectory() ? canWriteTree (maker, 2)
                                              : system.isDirectory() && system.hasWriteAccess();

    return writable ? system : dataHome();
}

// The folder KORVANE_DATA_ROOT names (relative to the working folder), or none.
juce::File dataRoot()
{
    const auto root = environment (ShellFolders::rootVariable);
    return root.isEmpty() ? juce::File() : absoluteOr (root, juce::File::getCurrentWorkingDirectory().getChildFile (root));
}

juce::File resolve (ShellFolders::Folder folder)
{
    const auto base = dataRoot();

    if (base != juce::File())
    {
        switch (folder)
        {
            case ShellFolders::Folder::commonApplicationData: return base.getChildFile ("common");
            case ShellFolders::Folder::userApplicationData:   return base.getChildFile ("user");
            case ShellFolders::Folder::documents:             return base.getChildFile ("Documents");
            case ShellFolders::Folder::desktop:               return base.getChildFile ("Desktop");
        }
    }

    switch (folder)
    {
        case ShellFolders::Folder::commonApplicationData: return commonData();
        case ShellFolders::Folder::userApplicationData:   return configHome();
        case ShellFolders::Folder::documents:             return userDirectory ("XDG_DOCUMENTS_DIR", "Documents");
        case ShellFolders::Folder::desktop:               return userDirectory ("XDG_DESKTOP_DIR", "Desktop");
    }

    return {};
}

juce::File made (const juce::File& folder, bool create)
{
    if (create && ! folder.isDirectory())
        folder.createDirectory();
    return folder;
}
} // namespace

juce::File ShellFolders::getFolder (Folder folder, bool create)
{
    return made (resolve (folder), create);
}

juce::File ShellFolders::getProductFolder (Folder folder, const juce::String& product, bool create)
{
    return made (resolve (folder).getChildFile ("Korvane").getChildFile (product), create);
}

juce::File ShellFolders::getTemporaryFolder (bool create)
{
    const auto base = dataRoot();
    return made (base != juce::File() ? base.getChildFile ("temp") : juce::File::getSpecialLocation (juce::File::tempDirectory),
                 create);
}

} // namespace korvane
