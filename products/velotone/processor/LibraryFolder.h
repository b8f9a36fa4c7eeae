#pragma once

#include "velotone/kvl/CPTFile.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace velotone
{

/** <common application data>/Korvane/Velotone/Libraries */
juce::File getLibraryFolder();

/** The libraries of a folder: "Library.cpt3" first, then every other ".cpt3" file by name;
    nothing when "Library.cpt3" is missing. A file that is not a valid container is left out
    (with a line on standard output). Message thread. */
std::vector<kvl::CPTFile> scanLibraryFolder (const juce::File& folder);

} // namespace velotone
