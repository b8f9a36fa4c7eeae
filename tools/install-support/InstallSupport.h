#pragma once

#include "core/container/ContainerDialect.h"

#include <juce_core/juce_core.h>

// What the products' data installers share: putting a container in place so a running editor
// opens either the old file or the new one, and copying a folder of files.

namespace korvane::install
{

/** Copies the container next to its place and renames it over the old one. A source that the
    product's reader (its dialect) cannot open is refused. */
juce::Result installContainer (const juce::File& source, const juce::File& target,
                               const kvl::ContainerDialect& dialect = kvl::ContainerDialect::standard());

/** Copies the file next to its place and renames it over the old one, unchecked; for files
    that are no container of the framework's, or that the caller has checked itself. */
juce::Result installFile (const juce::File& source, const juce::File& target);

/** Copies every file below source (matching pattern) to the same place below target, creating
    folders as needed; returns the number copied in `copied`. */
juce::Result installFiles (const juce::File& source, const juce::File& target, const juce::String& pattern, bool recursive, int& copied);

} // namespace korvane::install
