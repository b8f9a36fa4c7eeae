/*
 * Defines the browser's keys once as inline constants, so that source files including this header
 * use the same objects. Comparing two Identifiers compares pooled string pointers, which is cheap
 * and case-sensitive. The texts are part of the storage format: BrowserProperties and MDL_Manager
 * find children and properties by them, so a changed text no longer matches files written before.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

/** The keys of the patch browser's trees and files, shared by every class of the browser.
    Each constant holds exactly the text stored in files and trees. */
namespace korvane::upb::ids
{

// Patch files
inline const juce::Identifier patchRoot { "patch" };
inline const juce::Identifier metadata { "metadata" };
inline const juce::Identifier parameterData { "parameter_data" };
inline const juce::Identifier macroData { "macro_data" };
inline const juce::Identifier name { "name" };
inline const juce::Identifier author { "author" };
inline const juce::Identifier collection { "collection" };
inline const juce::Identifier notes { "notes" };
inline const juce::Identifier category { "category" };
// In a patch's metadata this is one comma-separated text. A library entry has numbered keys
// instead: "Bass, Lead" becomes types0 and types1. The timbres are split in the same way.
inline const juce::Identifier types { "types" };
inline const juce::Identifier timbres { "timbres" };
inline const juce::Identifier favourite { "favourite" };
// Compared with the product name during a rebuild; a patch made for another instrument gets no
// library entry.
inline const juce::Identifier instrument { "instrument" };
inline const juce::Identifier alpha { "alpha" };
// In a library entry this is the full path of the patch file, by which entries are found.
// Program-change slots use the same key.
inline const juce::Identifier path { "path" };
inline const juce::Identifier macroLabel1 { "macro_label1" };
inline const juce::Identifier macroLabel2 { "macro_label2" };
inline const juce::Identifier macroLabel3 { "macro_label3" };
inline const juce::Identifier macroLabel4 { "macro_label4" };
// Counts from 0, so the name of macro1 goes to macroLabels[0]. It copies the four labels and has
// to stay below them, because they are initialised in order of definition.
inline const std::array<juce::Identifier, 4> macroLabels { macroLabel1, macroLabel2, macroLabel3, macroLabel4 };

// Browser properties
inline const juce::Identifier upbProps { "UPB_Props" };
inline const juce::Identifier progChangeSlots { "ProgChangeSlots" };
inline const juce::Identifier andOrStates { "AndOrStates" };
// The spelling matters: with another text, load would not recognise the stored child and would
// keep the default.
inline const juce::Identifier qsConfirmationState { "QsConfimationState" };
inline const juce::Identifier progChangeOverwriteState { "ProgChangeOverwriteState" };
inline const juce::Identifier patchSortState { "PatchSortState" };
inline const juce::Identifier searchBarState { "SearchBarState" };
inline const juce::Identifier lastDirectorySaved { "LastDirectorySaved" };
// load skips a stored child of this type; refreshDirectoryList makes a new one from the current
// folders.
inline const juce::Identifier globalDirectoryList { "GlobalDirectoryList" };
inline const juce::Identifier assignedPatch { "assigned_patch" };

// Metadata library and collections
inline const juce::Identifier mdLib { "MD_LIB" };
// Differs from patchRoot only in its capital letter: "patch" is the root of a patch file, "Patch"
// an entry in the library.
inline const juce::Identifier patchEntry { "Patch" };
// A mark for the running session: MDL_Manager strips it from the copy it saves and from entries it
// loads.
inline const juce::Identifier selected { "selected" };
inline const juce::Identifier korvaneCollection { "KORVANE_COLLECTION" };
inline const juce::Identifier expVT { "expVT" };
inline const juce::Identifier exportListItem { "ExportListItem" };

// Browser window state
inline const juce::Identifier saveMenuVisible { "saveMenuVisible" };
inline const juce::Identifier addCollectionVisible { "addCollectionVisible" };
inline const juce::Identifier searchBarText { "searchBarText" };
inline const juce::Identifier showProgChange { "showProgChange" };
inline const juce::Identifier auditionModeActive { "auditionModeActive" };
inline const juce::Identifier prevPatch { "PrevPatch" };
inline const juce::Identifier nextPatch { "NextPatch" };

// Lists and list states
inline const juce::Identifier all { "ALL" };
inline const juce::Identifier noTag { "NO TAG" };
inline const juce::Identifier multidrag { "multidrag" };
inline const juce::Identifier multidragVT { "multidragVT" };
inline const juce::Identifier colOrder { "colOrder" };
inline const juce::Identifier listData { "ListData" };
inline const juce::Identifier saveMenuListItem { "SaveMenuListItem" };
inline const juce::Identifier patchLibraryListItem { "PatchLibraryListItem" };
inline const juce::Identifier editColVT { "Edit_Col_VT" };
inline const juce::Identifier editCatVT { "Edit_Cat_VT" };
inline const juce::Identifier editTypeVT { "Edit_Type_VT" };
inline const juce::Identifier editTimbreVT { "Edit_Timbre_VT" };
inline const juce::Identifier colEditLBState { "colEditLBState" };
inline const juce::Identifier catEditLBState { "catEditLBState" };
inline const juce::Identifier typEditLBState { "typEditLBState" };
inline const juce::Identifier timEditLBState { "timEditLBState" };
inline const juce::Identifier colVT { "Col_VT" };
inline const juce::Identifier catVT { "Cat_VT" };
inline const juce::Identifier typeVT { "Type_VT" };
inline const juce::Identifier timbreVT { "Timbre_VT" };
inline const juce::Identifier patchVT { "Patch_VT" };
inline const juce::Identifier colLBState { "colLBState" };
inline const juce::Identifier catLBState { "catLBState" };
inline const juce::Identifier typLBState { "typLBState" };
inline const juce::Identifier timLBState { "timLBState" };
inline const juce::Identifier patchLBState { "patchLBState" };
inline const juce::Identifier colFVT { "Col_FVT" };
inline const juce::Identifier catFVT { "Cat_FVT" };
inline const juce::Identifier typeFVT { "Type_FVT" };
inline const juce::Identifier timbreFVT { "Timbre_FVT" };

// Dunmoor editor
inline const juce::Identifier timeoutLength { "TimeoutLength" };

} // namespace korvane::upb::ids
