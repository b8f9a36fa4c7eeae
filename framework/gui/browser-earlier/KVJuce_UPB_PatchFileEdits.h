#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The browser's rules for writing over existing patch files: when a quick save may overwrite
    the current file, and the in-place edit of one file's metadata (favourite, factory order).
    No state; any thread. */
struct KVJuce_UPB_PatchFileEdits
{
    enum class Outcome
    {
        written,
        noFile,      ///< the path is empty, a folder or nothing
        notAPatch,   ///< the file does not parse, or has no "metadata": left alone
        writeFailed  ///< the old file is whole
    };

    struct Rewrite
    {
        Outcome outcome;
        juce::String name;  ///< the "name" of the metadata written
    };

    /** Reads the file, lets edit change its "metadata", and replaces the file with the result
        once that is completely written. */
    static Rewrite rewriteMetadata (const juce::File& file, const std::function<void (juce::ValueTree& metadata)>& edit);

    /** Why a quick save may not overwrite the current patch file, or empty when it may: the
        file must exist, the patch name typed in the save panel must be the current patch's,
        and the file must be the one a save of that name writes, so that the save replaces it
        rather than putting a second file beside it. */
    static juce::String quickSaveRefusal (const juce::String& currentFilePath, const juce::String& currentName,
                                          const juce::String& typedName);
};

} // namespace tarnex_forms
} // namespace korvane::gui
