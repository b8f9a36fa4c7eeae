/*
 * Builds the settings tree by laying the stored values over the defaults, and writes it back to
 * the properties file beside the browser and controller trees. The tree from createDefaults
 * doubles as the list of accepted keys, since a stored value is taken when its name already exists
 * there, with one named exception. Both readers load the file afresh and look up their own child,
 * so neither needs the other to have run first.
 */
#include "tarnex/processor/UserSettings.h"

#include "core/files/ValueTreeFile.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/processor/DataPaths.h"
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace Tarnex::UserSettings
{

namespace
{
namespace IDs = Tarnex::IDs;

const juce::Identifier width ("width"), height ("height"), subBlockProcessingSize ("subBlockProcessingSize"),
    timeoutLength ("TimeoutLength"), upbFontSize ("upbFontSize"), modWheelSensitivity ("modWheelSensitivity"),
    props ("props");

// Limits the two settings that have a fixed range and passes every other value through unchanged.
// A stored sub-block setting of 9 becomes 3, which subBlockSamples turns into 64 samples.
juce::var checked (const juce::Identifier& key, const juce::var& stored)
{
    if (key == subBlockProcessingSize)
        return juce::jlimit (0, highestSubBlockSetting, static_cast<int> (stored));

    if (key == IDs::distortionOversamplingFactor)
        return juce::jlimit (0, highestOversamplingSetting, static_cast<int> (stored));

    return stored;
}
} // namespace

juce::ValueTree createDefaults()
{
    juce::ValueTree settings (IDs::userStateNode);
    settings.setProperty (width, 1185, nullptr);
    settings.setProperty (height, 751, nullptr);
    settings.setProperty (IDs::isBrowserVisible, false, nullptr);
    settings.setProperty (IDs::tailOffOnTransportStop, true, nullptr);
    settings.setProperty (IDs::parameterDisplayTimerLength, 2, nullptr);
    settings.setProperty (subBlockProcessingSize, 2, nullptr);
    settings.setProperty (IDs::globalTuning, 440, nullptr);
    settings.setProperty (IDs::preferredDefaultSequencerMode, 0, nullptr);
    settings.setProperty (timeoutLength, 1, nullptr);
    settings.setProperty (upbFontSize, 0, nullptr);
    settings.setProperty (modWheelSensitivity, 0, nullptr);
    return settings;
}

std::shared_ptr<juce::ValueTree> createUserSettings (const juce::File& propertiesFile)
{
    auto settings = std::make_shared<juce::ValueTree> (createDefaults());

    if (! propertiesFile.existsAsFile())
        return settings;

    const auto stored = korvane::loadValueTreeFromFile (propertiesFile).getChildWithName (IDs::userStateNode);

    // A file without the settings node gives an invalid tree with no properties, so the loop does
    // nothing and the defaults stand.
    for (int i = 0; i < stored.getNumProperties(); ++i)
    {
        const auto key = stored.getPropertyName (i);

        // The oversampling factor has no default entry, so hasProperty alone would drop it.
        if (settings->hasProperty (key) || key == IDs::distortionOversamplingFactor)
            settings->setProperty (key, checked (key, stored[key]), nullptr);
    }

    return settings;
}

juce::Array<juce::File> defaultPatchFolders()
{
    return { Tarnex::Paths::factoryPatchFolder(), Tarnex::Paths::userPatchFolder() };
}

juce::Array<juce::File> readPatchFolderList (const juce::File& propertiesFile)
{
    if (! propertiesFile.existsAsFile())
        return defaultPatchFolders();

    const auto list = korvane::loadValueTreeFromFile (propertiesFile)
                          .getChildWithName (KVJuce_UPB_IDs::UPB_Props)
                          .getChildWithName (KVJuce_UPB_IDs::GlobalDirectoryList);

    // The browser's own reader, so that both sides use one key.
    juce::Array<juce::File> folders;

    // Empty entries are left out here, so a list holding nothing else counts as empty and falls
    // back to the defaults below.
    for (const auto& folder : KVJuce_UPB_BrowserProperties::readDirectoryList (list))
        if (folder != juce::File())
            folders.add (folder);

    return folders.isEmpty() ? defaultPatchFolders() : folders;
}

bool writeProperties (const juce::File& propertiesFile, const juce::ValueTree& settings,
                      const juce::ValueTree& browserProperties, const juce::ValueTree& controllerMap)
{
    if (! settings.isValid())
        return false;

    juce::ValueTree tree (props);
    auto user = settings.createCopy();
    // Only the copy is changed, so a browser that is open in the running instance stays open.
    user.setProperty (IDs::isBrowserVisible, false, nullptr);
    tree.appendChild (user, nullptr);

    for (const auto& part : { browserProperties, controllerMap })
        if (part.isValid())
            tree.appendChild (part.createCopy(), nullptr);

    return korvane::saveValueTreeToFile (tree, propertiesFile);
}

int subBlockSamples (int setting) noexcept
{
    // The setting is an exponent offset by 3: the default 2 gives 1 << 5, or 32 samples. Clamping
    // first keeps the shift within 3 to 6.
    return 1 << (juce::jlimit (0, highestSubBlockSetting, setting) + 3);
}

} // namespace Tarnex::UserSettings
