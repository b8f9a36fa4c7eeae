#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::MacroTreeIds
{

/** Names used in a macro's mapping tree and in the saved "macro_data" tree. */
inline const juce::Identifier mapping { "Mapping" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier amount { "amount" };
inline const juce::Identifier name { "name" };
inline const juce::Identifier macroData { "macro_data" };

} // namespace korvane::MacroTreeIds
