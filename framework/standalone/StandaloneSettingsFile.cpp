/*
 * Opens a product's settings file for the standalone program. An existing file is first
 * test-parsed within size and nesting limits and renamed aside if that fails; only then is the
 * properties object made, so that a later save does not replace contents that could not be read.
 */
#include "standalone/StandaloneSettingsFile.h"

#include "core/files/XmlFile.h"
#include "core/platform/ShellFolders.h"

namespace korvane
{
namespace
{
constexpr juce::int64 maxSettingsBytes = 16 * 1024 * 1024;
constexpr int maxSettingsNesting = 64;

// Well-formed XML is not enough: the root tag must be the one PropertiesFile writes.
bool isReadableSettingsFile (const juce::File& file)
{
    const auto xml = readXmlFile (file, maxSettingsBytes, maxSettingsNesting);
    return xml != nullptr && xml->hasTagName ("PROPERTIES");
}
} // namespace

juce::PropertiesFile::Options StandaloneSettingsFile::makeOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "Korvane/" + applicationName;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Delays the write after a change, so a burst of changes is saved together.
    options.millisecondsBeforeSaving = millisecondsBeforeSaving;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File StandaloneSettingsFile::getFile (const juce::String& applicationName)
{
    return ShellFolders::getProductFolder (ShellFolders::Folder::userApplicationData, applicationName)
        .getChildFile (applicationName + ".settings");
}

std::unique_ptr<juce::PropertiesFile> StandaloneSettingsFile::open (const juce::String& applicationName)
{
    const auto file = getFile (applicationName);

    auto options = makeOptions (applicationName);

    // A file that cannot be set aside is not overwritten either.
    if (file.existsAsFile() && ! isReadableSettingsFile (file)
        && ! file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false)))
        options.doNotSave = true;

    // The path is given explicitly, so the folder and suffix in the options do not decide where
    // the file lies.
    return std::make_unique<juce::PropertiesFile> (file, options);
}

} // namespace korvane
