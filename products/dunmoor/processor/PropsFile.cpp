/*
 * Keeps the user settings, browser properties and controller map as children of one tree in a
 * file. Saving builds that tree afresh, so a part passed in as invalid is absent from the new
 * file; loading here merges back the user settings alone.
 */
#include "dunmoor/processor/PropsFile.h"

#include "core/files/ValueTreeFile.h"
#include "core/platform/ShellFolders.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/processor/UserSettings.h"

namespace Dunmoor
{

juce::File PropsFile::getDefaultFile()
{
    return korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::userApplicationData, "Dunmoor")
        .getChildFile ("Data")
        .getChildFile ("props.korvane");
}

bool PropsFile::save (const juce::File& file, const juce::ValueTree& user,
                      const juce::ValueTree& browserProperties, const juce::ValueTree& controllerMap)
{
    juce::ValueTree props (SettingsIds::props);

    // Copies are appended because a tree can have only one parent and the live ones stay in use.
    for (const auto* tree : { &user, &browserProperties, &controllerMap })
        if (tree->isValid())
            props.appendChild (tree->createCopy(), nullptr);

    return korvane::saveValueTreeToFile (props, file);
}

void PropsFile::loadUserSettings (const juce::File& file, juce::ValueTree& user)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // Writers replace the file atomically, so the read sees the old or the new file whole.
    const auto props = korvane::loadValueTreeFromFile (file);

    if (! props.isValid())
        return;

    // A copy, so sanitising does not alter the loaded tree; a missing child stays invalid through
    // createCopy.
    auto saved = props.getChildWithName (SettingsIds::user).createCopy();

    if (! saved.isValid())
        return;

    // Done before the merge, so listeners of the live tree do not see the raw values from the
    // file.
    UserSettings::sanitise (saved);

    for (int i = 0; i < saved.getNumProperties(); ++i)
    {
        const auto key = saved.getPropertyName (i);

        if (user.hasProperty (key))
            user.setProperty (key, saved.getProperty (key), nullptr);
    }
}

} // namespace Dunmoor
