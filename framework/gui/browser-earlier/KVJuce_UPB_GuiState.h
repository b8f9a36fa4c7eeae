#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class KVJuce_UniversalPatchManager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The earlier browser's GUI state, "GUIProperties": which panel shows, the search text, the
    lists' selected rows and the save panel's inputs ("IVT_State"). The patch manager holds it
    for the processor's life, so a reopened editor finds the state the last one left; it is
    never written to disk. Message thread. */
struct KVJuce_UPB_GuiState
{
    static inline const juce::Identifier GUIProperties { "GUIProperties" };
    static inline const juce::Identifier addCollectionVisible { "addCollectionVisible" };
    static inline const juce::Identifier saveMenuVisible { "saveMenuVisible" };
    static inline const juce::Identifier searchBarText { "searchBarText" };
    static inline const juce::Identifier showProgChange { "showProgChange" };
    static inline const juce::Identifier colLBState { "colLBState" };
    static inline const juce::Identifier catLBState { "catLBState" };
    static inline const juce::Identifier typLBState { "typLBState" };
    static inline const juce::Identifier timLBState { "timLBState" };
    static inline const juce::Identifier patchLBState { "patchLBState" };
    static inline const juce::Identifier IVT_State { "IVT_State" };

    /** A fresh tree: nothing shown but the library, no search, row 0 of every list, and
        "IVT_State" with the name "Untitled" in the collection "Init". */
    static juce::ValueTree create();

    /** The manager's tree, created first when the manager holds none. */
    static std::shared_ptr<juce::ValueTree>& takeOrCreate (KVJuce_UniversalPatchManager& manager);
};

} // namespace tarnex_forms
} // namespace korvane::gui
