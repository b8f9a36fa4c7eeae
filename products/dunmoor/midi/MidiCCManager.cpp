/*
 * Builds the controller map in two layers, the default layout first and the map from the
 * properties file after it, and then decides which incoming controllers reach the shared manager.
 */
#include "MidiCCManager.h"

#include "core/files/ValueTreeFile.h"

namespace Dunmoor
{

MidiCCManager::MidiCCManager (juce::AudioProcessorValueTreeState& parameterState, const juce::String& propertiesFilePath,
                              const juce::String& initialLearnParameter, juce::PluginHostType::HostType host)
    : korvane::MidiCCManager (parameterState, productName, initialLearnParameter),
      hostType (host)
{
    // The layouts must be loaded before the default one is looked up by name.
    refreshLayouts();

    const auto defaultLayout = getLayouts().getChildWithProperty ("name", defaultLayoutName);
    if (defaultLayout.isValid())
        replaceMap (defaultLayout);

    // An empty or relative path skips the saved map.
    if (juce::File::isAbsolutePath (propertiesFilePath))
    {
        const juce::File propertiesFile (propertiesFilePath);

        if (! propertiesFile.isDirectory())
        {
            const auto saved = korvane::loadValueTreeFromFile (propertiesFile).getChildWithName ("MIDICC");
            if (saved.isValid())
                replaceMap (saved);
        }
    }

    // replaceMap drops "learn"; this also covers a map that never was replaced.
    getMap().removeProperty ("learn", nullptr);
}

void MidiCCManager::handleControllerMessage (int channel, int cc, int value)
{
    // Messages dropped here are not queued for later.
    if (hostType == juce::PluginHostType::AppleLogic && ! renderedOnce.load())
        return;

    korvane::MidiCCManager::handleControllerMessage (channel, cc, value);
}

} // namespace Dunmoor
