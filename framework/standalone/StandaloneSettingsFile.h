#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace korvane
{

/** The standalone program's settings file, "<name>.settings" (XML) in the product's per-user
    settings folder. Message thread. */
struct StandaloneSettingsFile
{
    static constexpr int millisecondsBeforeSaving = 3000;

    static juce::PropertiesFile::Options makeOptions (const juce::String& applicationName);

    static juce::File getFile (const juce::String& applicationName);

    /** Opens the file. One that does not parse as a settings file is renamed aside (to
        "<name>.settings.unreadable", numbered when that exists) so that nothing of it is lost,
        and the program starts with defaults. */
    static std::unique_ptr<juce::PropertiesFile> open (const juce::String& applicationName);
};

} // namespace korvane
