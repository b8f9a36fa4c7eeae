#pragma once

#include <juce_core/juce_core.h>

/** Tarnex's fixed files and folders, below the platform's three data folders
    (korvane::ShellFolders, which KORVANE_DATA_ROOT redirects). Any thread; nothing is created. */
namespace Tarnex::Paths
{

juce::File propertiesFile();       ///< user data: Korvane/Tarnex/Data/props.xml
juce::File metadataLibraryFile();  ///< user data: Korvane/Tarnex/Data/UPB_md_lib.xml
juce::File factoryPatchFolder();   ///< common data: Korvane/Tarnex/Patches
juce::File userPatchFolder();      ///< documents: Korvane/Tarnex/User Patches
juce::File dataContainerFile();    ///< common data: Korvane/Tarnex/data.cpt5
juce::File imageFolder();          ///< common data: Korvane/Tarnex/Images

} // namespace Tarnex::Paths
