#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_Worker;

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** One collection rename in three steps: the message thread takes copies of the library
    entries, a worker rewrites the patch file of each entry in the old collection in place,
    and the message thread then gives the new collection to the library entries whose file
    was rewritten. The worker touches only its copies and the files, so the live library never
    changes off the message thread, and an entry whose file could not be rewritten keeps its
    old collection. */
class KVJuce_UPB_CollectionRename
{
public:
    /** Why the name cannot be given, or empty when it can: an empty or blank name, or the
        collection's own. */
    static juce::String refusal (const juce::String& newName, const juce::String& oldName);

    /** Message thread, before the worker starts. */
    void prepare (const juce::ValueTree& libraryTree, const juce::String& newName, const juce::String& oldName);

    /** Worker: rewrites the files, polling the exit request and writing the progress over
        all entries; a stop leaves the remaining files as they were. */
    void rewriteFiles (KVJuce_UniversalPatchManager& manager, KVJuce_UPB_Worker& worker);

    /** Message thread, after the worker has finished: the rewritten entries of the library
        tree take the new collection. Returns the names of the entries whose file could not be
        rewritten, which keep the old collection (as do those a stop left untouched). */
    juce::StringArray applyTo (juce::ValueTree& libraryTree);

    const juce::String& getNewName() const noexcept { return newName; }

private:
    struct Job
    {
        juce::ValueTree entry;  // a copy, already carrying the new collection
        bool inCollection = false;
        bool attempted = false;
        bool rewritten = false;
    };

    std::vector<Job> jobs;
    juce::String newName, oldName;
};

} // namespace tarnex_forms
} // namespace korvane::gui
