#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include "core/files/FileNames.h"
#include "upb-earlier/KVJuce_UPB_CollectionFile.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <unordered_set>

namespace ids = KVJuce_UPB_IDs;

namespace
{

constexpr int maxNameNumber = 9999;

/** A tree the XML writer can write faithfully: a foreign file may carry names no attribute or
    tag can have, which would make a file that never reads back. */
bool hasXmlNames (const juce::ValueTree& tree)
{
    if (! juce::XmlElement::isValidXmlName (tree.getType().toString()))
        return false;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (! juce::XmlElement::isValidXmlName (tree.getPropertyName (i).toString()))
            return false;

    for (const auto& child : tree)
        if (! hasXmlNames (child))
            return false;

    return true;
}

bool isImportable (const juce::ValueTree& patch)
{
    if (! patch.hasType (ids::patch) || ! KVJuce_UPB_MDL_Manager::isValidPatch (patch, {}) || ! hasXmlNames (patch))
        return false;

    // The rebuild skips other instruments' patches; written here they would never be listed.
    const auto instrument = patch.getChildWithName (ids::metadata)[ids::instrument].toString();
    return instrument.isEmpty() || instrument == KVJuce_UPB_PatchFile::instrumentName;
}

/** folder/<name>.xml, else the first free folder/<name> N.xml, the name made one file-name
    component; empty when no number is free. */
juce::File freePatchFile (const juce::File& folder, const juce::String& patchName)
{
    const auto base = korvane::toFileNameComponent (patchName);

    for (int number = 1; number <= maxNameNumber; ++number)
    {
        const auto target = korvane::childFileNamed (folder, (number == 1 ? base : base + " " + juce::String (number)) + ".xml");

        if (target.getParentDirectory() != folder)
            return {};

        if (! target.exists())
            return target;
    }

    return {};
}

} // namespace

KVJuce_UPB_MDL_Manager::ErrorFlag KVJuce_UPB_MDL_Manager::importCollection (juce::File file, int& imported, int& invalid, int& duplicates)
{
    failedImportWrites = 0;

    const auto collection = KVJuce_UPB_CollectionFile::read (file);

    if (! collection.hasType (ids::KORVANE_COLLECTION))
        return ErrorFlag::unreadable;

    if (collection[ids::instrument].toString() != KVJuce_UPB_PatchFile::instrumentName)
        return ErrorFlag::otherInstrument;

    if (libraryTree.getChildWithProperty (ids::collection, collection[ids::name].toString()).isValid())
        return ErrorFlag::collectionExists;

    const auto userFolder = patchFolders != nullptr ? (*patchFolders)[1] : juce::File();

    if (userFolder == juce::File() || ! userFolder.isDirectory())
        return ErrorFlag::noUserFolder;

    std::unordered_set<juce::String> names;

    for (const auto& entry : libraryTree)
        names.insert (entry[ids::name].toString());

    for (const auto& patch : collection)
    {
        if (! isImportable (patch))
        {
            ++invalid;
            continue;
        }

        const auto name = patch.getChildWithName (ids::metadata)[ids::name].toString();

        if (korvane::toFileNameComponent (name).isEmpty())
        {
            ++invalid;
            continue;
        }

        // A second patch of one name in the file is a duplicate too, never a second file.
        if (! names.insert (name).second)
        {
            ++duplicates;
            continue;
        }

        const auto target = freePatchFile (userFolder, name);

        if (target != juce::File() && importWriter && importWriter (patch, target))
            ++imported;
        else
            ++failedImportWrites;
    }

    return ErrorFlag::success;
}
