/*
 * Names the nodes and properties of the saved state. Under the STATE root lie the parameters, the
 * patch information with its name, library and layer instruments, and the editor information with
 * its width and height.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace velotone::stateIds
{
// Stored in hosts' projects and standalone settings: never rename.
inline const juce::Identifier state { "STATE" };
inline const juce::Identifier parameters { "PARAMETERS" };
inline const juce::Identifier patchInfo { "PATCH_INFO" };
inline const juce::Identifier editorInfo { "EDITOR_INFO" };
inline const juce::Identifier name { "NAME" };
inline const juce::Identifier library { "LIBRARY" };
inline const juce::Identifier layerAInstrument { "LAYER_A_INSTRUMENT" };
inline const juce::Identifier layerBInstrument { "LAYER_B_INSTRUMENT" };
inline const juce::Identifier width { "width" };
inline const juce::Identifier height { "height" };
} // namespace velotone::stateIds
