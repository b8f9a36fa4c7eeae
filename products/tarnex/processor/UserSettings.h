#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** Tarnex's per-user settings ("userStateNode") and the properties file that carries them
    with the patch browser's properties and the controller map for every instance.

    Message thread. Reads never fail: a missing, unreadable or foreign file gives the
    defaults. Writes replace the whole file in one step, so a failed write keeps the old file.
*/
namespace Tarnex::UserSettings
{

/** "userStateNode" with the eleven defaults, in order. */
juce::ValueTree createDefaults();

/** The defaults, then every stored setting the tree knows takes its stored value (sizes
    clamped to what the audio side accepts); the settings page's
    "distortionOversamplingFactor" is read back as well. Other stored keys are ignored. */
std::shared_ptr<juce::ValueTree> createUserSettings (const juce::File& propertiesFile);

/** The patch folders stored by the browser ("Dir0", "Dir1", ...). A missing or unreadable
    file, or one that lists no folder, gives the default folders. */
juce::Array<juce::File> readPatchFolderList (const juce::File& propertiesFile);

/** The factory and the user patch folder. */
juce::Array<juce::File> defaultPatchFolders();

/** Writes "props": a copy of the settings with "isBrowserVisible" false, then copies of the
    browser properties and of the controller map (each skipped when invalid). False when the
    file could not be written; the old file is then as it was. */
bool writeProperties (const juce::File& propertiesFile, const juce::ValueTree& settings,
                      const juce::ValueTree& browserProperties, const juce::ValueTree& controllerMap);

/** Samples per voice sub-block for a "subBlockProcessingSize" value: 8, 16, 32 or 64. */
int subBlockSamples (int setting) noexcept;

constexpr int highestSubBlockSetting = 3;
constexpr int highestOversamplingSetting = 2;

} // namespace Tarnex::UserSettings
