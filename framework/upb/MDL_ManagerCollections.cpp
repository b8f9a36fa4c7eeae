/*
 * Moves whole collections between the patch library and single collection files. An export takes
 * two calls in order: prepareCollectionExport fills exportList, then exportCollection reads those
 * patch files and writes them as children of one tree. An import compares against a snapshot of
 * the library and the user folder and edits no live tree, so it can run on a worker. Imported
 * patches arrive only as files in the user folder; no library entries are made for them here.
 */
#include "core/files/ValueTreeFile.h"
#include "upb/CollectionFile.h"
#include "upb/Identifiers.h"
#include "upb/JobRunner.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchFile.h"

#include <set>
#include <utility>

namespace korvane::upb
{
namespace
{
    constexpr int maxNameNumber = 9999;

    // Ends the worker's job along with the refusal; a null worker is allowed, so a direct call
    // just gets the code.
    int stopWith (JobRunner* worker, int code)
    {
        if (worker != nullptr)
            worker->requestStop();

        return code;
    }

    /** folder/<name>.xml, else the first free folder/<name> N.xml; empty when none is free. */
    juce::File freeTargetFile (const juce::File& folder, const juce::String& name)
    {
        // Number 1 stands for the plain name. With "Lead.xml" and "Lead 2.xml" present, the result
        // is "Lead 3.xml".
        for (int number = 1; number <= maxNameNumber; ++number)
        {
            const auto target = PatchFile::getTargetFile (folder, number == 1 ? name : name + " " + juce::String (number));

            if (target == juce::File() || target.getParentDirectory() != folder)
                return {};

            if (! target.exists())
                return target;
        }

        return {};
    }
} // namespace

bool MDL_Manager::writeImportedPatch (const juce::ValueTree& patch, const juce::File& target) const
{
    return PatchFile::write (patch, target);
}

MDL_Manager::ImportSnapshot MDL_Manager::makeImportSnapshot() const
{
    // The user folder is second in the list. Array gives an empty File for a missing index, which
    // importCollection answers with code 3. The deep copy keeps later library edits out of a
    // running import.
    return { library.createCopy(), directories != nullptr ? (*directories)[1] : juce::File() };
}

void MDL_Manager::prepareCollectionExport (const juce::String& collection)
{
    exportList.clear();

    for (const auto& stored : loadValueTreeFromFile (juce::File (libraryFile)))
    {
        if (stored[ids::collection].toString() != collection)
            continue;

        const auto path = stored[ids::path].toString();

        if (findEntryWithPath (path).isValid() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            exportList.add (juce::File (path));
    }
}

bool MDL_Manager::exportCollection (const juce::File& target)
{
    juce::ValueTree collection (ids::korvaneCollection);
    collection.setProperty (ids::name, target.getFileNameWithoutExtension(), nullptr);
    collection.setProperty (ids::instrument, productName, nullptr);

    for (const auto& file : exportList)
        if (const auto xml = PatchFile::read (file); xml != nullptr)
            collection.appendChild (juce::ValueTree::fromXml (*xml), nullptr);

    return CollectionFile::write (collection, target);
}

int MDL_Manager::importCollection (JobRunner* worker, const juce::File& file, int& imported, int& invalid, int& duplicates)
{
    ImportReport report;
    const auto code = importCollection (worker, file, makeImportSnapshot(), report);
    imported = report.imported;
    invalid = report.invalid;
    duplicates = report.duplicates;
    return code;
}

int MDL_Manager::importCollection (JobRunner* worker, const juce::File& file, const ImportSnapshot& snapshot, ImportReport& report) const
{
    report = {};
    const auto collection = CollectionFile::read (file);

    if (! collection.hasType (ids::korvaneCollection))
        return stopWith (worker, 2);

    // Set before the refusals below, so the report names the collection and its instrument for
    // codes 1, 3 and 4 too.
    report.name = collection[ids::name].toString();
    report.instrument = collection[ids::instrument].toString();

    if (report.instrument != productName)
        return stopWith (worker, 1);

    if (snapshot.library.getChildWithProperty (ids::collection, report.name).isValid())
        return stopWith (worker, 4);

    const auto& folder = snapshot.userFolder;

    if (folder == juce::File() || ! folder.isDirectory())
        return stopWith (worker, 3);

    // Name and collection of every patch the library has or this import wrote.
    std::set<std::pair<juce::String, juce::String>> taken;
    for (const auto& entry : snapshot.library)
        taken.emplace (entry[ids::name].toString(), entry[ids::collection].toString());

    const auto total = collection.getNumChildren();

    for (int i = 0; i < total; ++i)
    {
        if (worker != nullptr)
        {
            if (worker->shouldStop())
                break;

            worker->setProgress ((double) (i + 1) / (double) total);
        }

        const auto patch = collection.getChild (i);
        const auto metadata = patch.getChildWithName (ids::metadata);

        // validatePatch returns true for a rejected patch. The empty path leaves out its file
        // check, since the patch has no file of its own yet.
        if (! patch.hasType (ids::patchRoot) || validatePatch (patch, {}) || ! PatchFile::isValidFileName (metadata[ids::name].toString()))
        {
            ++report.invalid;
            continue;
        }

        const auto name = metadata[ids::name].toString();

        // One step tests and enters the pair: of two patches in the file with the same name and
        // collection, the second finds it taken and counts as a duplicate. The pair stays taken
        // even when the write below fails.
        if (! taken.emplace (name, metadata[ids::collection].toString()).second)
        {
            ++report.duplicates;
            continue;
        }

        const auto target = freeTargetFile (folder, name);

        if (target != juce::File() && writeImportedPatch (patch, target))
            ++report.imported;
        else
            ++report.failedWrites;
    }

    return 0;
}

} // namespace korvane::upb
