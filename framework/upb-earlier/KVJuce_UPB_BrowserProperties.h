#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The browser properties "UPB_Props": folder list, program-change slots, tag filter modes,
    confirmations, sort order and the last save folder. Message thread; no state. */
struct KVJuce_UPB_BrowserProperties
{
    static constexpr int numProgramChangeSlots = 128;

    /** The text of a free program-change slot. */
    static constexpr const char* emptySlot = "Empty";

    /** The seven children with their defaults; the folder list and the last save folder
        (the user folder, index 1) come from the default folders. */
    static juce::ValueTree createDefaults (const juce::Array<juce::File>& defaultFolders);

    /** The saved "UPB_Props" of a properties tree with every child the saved copy lacks
        appended with its default (and "ProgChangeSlots" topped up to 128 slots), or the
        defaults when the tree has no "UPB_Props". */
    static juce::ValueTree fromSaved (const juce::ValueTree& propertiesFileTree,
                                      const juce::Array<juce::File>& defaultFolders);

    /** "GlobalDirectoryList" with "Dir0", "Dir1", ... holding the folders' full paths. */
    static juce::ValueTree createDirectoryList (const juce::Array<juce::File>& folders);

    /** The folders of a "GlobalDirectoryList", by key "Dir" + index for as many indexes as it
        has properties; a missing key or a text that is not an absolute path gives an empty
        folder, which the library skips. */
    static juce::Array<juce::File> readDirectoryList (const juce::ValueTree& directoryList);
};
