#pragma once

#include <juce_core/juce_core.h>

namespace korvane::tools
{

/** Copies the file next to its place and renames it over the old one, so a running
    instrument opens either the old file or the new one, never half of one; creates the
    target's folder when missing. */
juce::Result installFile (const juce::File& source, const juce::File& target);

} // namespace korvane::tools
