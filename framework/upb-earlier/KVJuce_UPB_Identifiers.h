#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The names of the earlier patch browser's trees and files: the patch file, the metadata
    library, the browser properties, the lists and the plug-in's GUI state. Each constant is
    named after its text, which is stored in users' files and must never change
    ("QsConfimationState" included). Read-only after start-up; usable from any thread. */
namespace KVJuce_UPB_IDs
{

// Patch file and metadata
inline const juce::Identifier patch { "patch" };
inline const juce::Identifier metadata { "metadata" };
inline const juce::Identifier parameter_data { "parameter_data" };
inline const juce::Identifier PARAM { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
inline const juce::Identifier name { "name" };
inline const juce::Identifier author { "author" };
inline const juce::Identifier collection { "collection" };
inline const juce::Identifier notes { "notes" };
inline const juce::Identifier category { "category" };
inline const juce::Identifier types { "types" };
inline const juce::Identifier timbres { "timbres" };
inline const juce::Identifier favourite { "favourite" };
inline const juce::Identifier instrument { "instrument" };
inline const juce::Identifier alpha { "alpha" };

// Metadata library
inline const juce::Identifier MD_LIB { "MD_LIB" };
inline const juce::Identifier Patch { "Patch" };
inline const juce::Identifier path { "path" };
inline const juce::Identifier selected { "selected" };
inline const juce::Identifier macro_label1 { "macro_label1" };
inline const juce::Identifier macro_label2 { "macro_label2" };
inline const juce::Identifier macro_label3 { "macro_label3" };
inline const juce::Identifier macro_label4 { "macro_label4" };

// Browser properties
inline const juce::Identifier UPB_Props { "UPB_Props" };
inline const juce::Identifier GlobalDirectoryList { "GlobalDirectoryList" };
inline const juce::Identifier Dir { "Dir" };
inline const juce::Identifier ProgChangeSlots { "ProgChangeSlots" };
inline const juce::Identifier Slot { "Slot" };
inline const juce::Identifier assigned_patch { "assigned_patch" };
inline const juce::Identifier AndOrStates { "AndOrStates" };
inline const juce::Identifier typeAndFilterState { "typeAndFilterState" };
inline const juce::Identifier timbreAndFilterState { "timbreAndFilterState" };
inline const juce::Identifier QsConfimationState { "QsConfimationState" };
inline const juce::Identifier ProgChangeOverwriteState { "ProgChangeOverwriteState" };
inline const juce::Identifier PatchSortState { "PatchSortState" };
inline const juce::Identifier LastDirectorySaved { "LastDirectorySaved" };
inline const juce::Identifier state { "state" };

// Lists and collections
inline const juce::Identifier ALL { "ALL" };
inline const juce::Identifier multidrag { "multidrag" };
inline const juce::Identifier colOrder { "colOrder" };
inline const juce::Identifier Init { "Init" };
inline const juce::Identifier KORVANE_COLLECTION { "KORVANE_COLLECTION" };

// GUI state of the plug-in
inline const juce::Identifier GUIProperties { "GUIProperties" };
inline const juce::Identifier isBrowserVisible { "isBrowserVisible" };
inline const juce::Identifier upbFontSize { "upbFontSize" };
inline const juce::Identifier TimeoutLength { "TimeoutLength" };
inline const juce::Identifier PrevPatch { "PrevPatch" };
inline const juce::Identifier NextPatch { "NextPatch" };

/** A name made at run time from a constant and a decimal number without padding:
    "types" + 0, "Slot" + 128, "Dir" + 2, "macro_label" + 3. */
inline juce::Identifier numbered (const juce::Identifier& base, int number)
{
    return juce::Identifier (base.toString() + juce::String (number));
}

} // namespace KVJuce_UPB_IDs
