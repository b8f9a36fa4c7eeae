#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::upb
{

/** The browser's window state, "GUIProperties", with its defaults: which overlay is open,
    the search text, the program-change column, the list selections and the audition toggle.
    Kept by the patch manager for the processor's lifetime and never written to disk. */
juce::ValueTree createDefaultGuiProperties();

} // namespace korvane::upb
