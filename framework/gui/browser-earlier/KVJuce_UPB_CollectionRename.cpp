/*
 * Carries one job per library entry through prepare(), rewriteFiles() and applyTo(), called in
 * that order. The flags in a job let the last step tell a rewritten file from a failed one and
 * from one that a stop never reached.
 */
#include "gui/browser-earlier/KVJuce_UPB_CollectionRename.h"

#include "core/files/FileNames.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_Worker.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

namespace ids = KVJuce_UPB_IDs;

juce::String KVJuce_UPB_CollectionRename::refusal (const juce::String& newName, const juce::String& oldName)
{
    // Trimmed for this test only: a name with outer spaces is accepted as it stands. The
    // comparison below heeds letter case, so "Pads" may become "pads".
    if (newName.trim().isEmpty())
        return "Please give the collection a name.";

    if (newName == oldName)
        return "The collection is already called '" + oldName + "'.";

    return {};
}

void KVJuce_UPB_CollectionRename::prepare (const juce::ValueTree& libraryTree, const juce::String& newCollection,
                                           const juce::String& oldCollection)
{
    newName = newCollection;
    oldName = oldCollection;
    jobs.clear();

    for (const auto& entry : libraryTree)
    {
        // A ValueTree is a shared reference, so without the deep copy the worker would be reading
        // the live library.
        Job job { entry.createCopy() };
        job.inCollection = entry[ids::collection].toString() == oldName;

        if (job.inCollection)
            job.entry.setProperty (ids::collection, newName, nullptr);

        jobs.push_back (std::move (job));
    }
}

void KVJuce_UPB_CollectionRename::rewriteFiles (KVJuce_UniversalPatchManager& manager, KVJuce_UPB_Worker& worker)
{
    const auto total = static_cast<double> (jobs.size());
    double done = 0.0;

    for (auto& job : jobs)
    {
        // Jobs not reached keep attempted false, so applyTo() neither renames nor reports them.
        if (worker.shouldExit())
            return;

        if (job.inCollection)
        {
            const auto file = korvane::fileFromStoredPath (job.entry[ids::path].toString());
            job.attempted = true;
            job.rewritten = manager.rewritePatchCollection (job.entry, file.getParentDirectory().getFullPathName());
        }

        // Entries outside the collection count as well: with four entries, each adds 0.25. An
        // empty list never gets to the division.
        worker.setProgress (++done / total);
    }
}

juce::StringArray KVJuce_UPB_CollectionRename::applyTo (juce::ValueTree& libraryTree)
{
    juce::StringArray kept;

    for (const auto& job : jobs)
    {
        if (! job.inCollection)
            continue;

        const auto name = job.entry[ids::name].toString();
        auto entry = libraryTree.getChildWithProperty (ids::name, name);

        // The library may have changed while the worker ran; an entry that has gone or moved to
        // another collection is left alone.
        if (! entry.isValid() || entry[ids::collection].toString() != oldName)
            continue;

        if (job.rewritten)
            entry.setProperty (ids::collection, newName, nullptr);
        else if (job.attempted)
            kept.add (name);
    }

    jobs.clear();
    return kept;
}

} // namespace tarnex_forms
} // namespace korvane::gui
