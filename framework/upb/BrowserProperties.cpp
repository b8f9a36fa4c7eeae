/*
 * Builds the browser's settings tree from defaults and lays stored children over them.
 * createDefault makes one child per setting, load swaps in stored children of the same types, and
 * refreshDirectoryList rebuilds the folder list from the caller's folders. The edits are made
 * without an undo manager, so they leave no undo steps.
 */
#include "upb/BrowserProperties.h"

#include "core/files/PropertyStorage.h"
#include "core/files/ValueTreeFile.h"
#include "upb/Identifiers.h"
#include "upb/PatchFolders.h"

namespace korvane::upb
{

namespace
{
const juce::Identifier stateKey { "state" };
const juce::Identifier idKey { "id" };
const juce::Identifier typeFilterKey { "typeAndFilterState" };
const juce::Identifier timbreFilterKey { "timbreAndFilterState" };

juce::ValueTree withProperty (const juce::Identifier& type, const juce::Identifier& key, const juce::var& value)
{
    juce::ValueTree tree (type);
    tree.setProperty (key, value, nullptr);
    return tree;
}

juce::ValueTree createProgramChangeSlots()
{
    juce::ValueTree slots (ids::progChangeSlots);

    // Slot types count from 1, so child index 0 is Slot1 and index 127 is Slot128.
    for (int n = 1; n <= BrowserProperties::numProgramChangeSlots; ++n)
    {
        juce::ValueTree slot ("Slot" + juce::String (n));
        slot.setProperty (ids::assignedPatch, "Empty", nullptr);
        slot.setProperty (ids::path, juce::String(), nullptr);
        slots.appendChild (slot, nullptr);
    }

    return slots;
}
} // namespace

std::shared_ptr<juce::ValueTree> BrowserProperties::createDefault (const juce::File& userDirectory)
{
    juce::ValueTree props (ids::upbProps);

    props.appendChild (createProgramChangeSlots(), nullptr);

    juce::ValueTree andOr (ids::andOrStates);
    andOr.setProperty (typeFilterKey, "or", nullptr);
    andOr.setProperty (timbreFilterKey, "or", nullptr);
    props.appendChild (andOr, nullptr);

    props.appendChild (withProperty (ids::qsConfirmationState, stateKey, true), nullptr);
    props.appendChild (withProperty (ids::progChangeOverwriteState, stateKey, true), nullptr);
    props.appendChild (withProperty (ids::patchSortState, idKey, 4), nullptr);
    props.appendChild (withProperty (ids::searchBarState, idKey, 1), nullptr);
    props.appendChild (withProperty (ids::lastDirectorySaved, stateKey, userDirectory.getFullPathName()), nullptr);

    // Among them the 128 program-change slots, which hold two properties each.
    trimPropertyStorage (props);
    return std::make_shared<juce::ValueTree> (props);
}

std::shared_ptr<juce::ValueTree> BrowserProperties::load (const juce::File& propertiesFile, const juce::File& userDirectory)
{
    auto result = createDefault (userDirectory);
    auto& props = *result;

    const auto stored = loadValueTreeFromFile (propertiesFile).getChildWithName (ids::upbProps);

    for (int i = 0; i < stored.getNumChildren(); ++i)
    {
        const auto child = stored.getChild (i);
        // If the file holds a type twice, the second finds the copy put in for the first and
        // replaces it, so the later one wins.
        const auto existing = props.getChildWithName (child.getType());

        // The folder list is read separately; it never enters the tree from the file.
        if (! existing.isValid() || child.getType() == ids::globalDirectoryList)
            continue;

        props.removeChild (existing, nullptr);
        // A tree can have only one parent and this child still belongs to stored, so a copy is
        // inserted.
        auto copy = child.createCopy();
        trimPropertyStorage (copy);
        // The index also counts the stored children that were skipped. An index past the end
        // appends: with six children left, stored index 9 becomes the seventh child.
        props.addChild (copy, i, nullptr);
    }

    return result;
}

void BrowserProperties::refreshDirectoryList (juce::ValueTree& properties, const juce::Array<juce::File>& folders)
{
    // Without a list yet, the lookup gives an invalid tree and removing it does nothing.
    properties.removeChild (properties.getChildWithName (ids::globalDirectoryList), nullptr);
    properties.appendChild (PatchFolders::createDirectoryListTree (folders), nullptr);
}

juce::File BrowserProperties::getLastSaveFolder (const juce::ValueTree& properties, const juce::File& fallback)
{
    const auto path = properties.getChildWithName (ids::lastDirectorySaved)["state"].toString();

    // An empty or relative path stops at the first test, before a juce::File, which expects an
    // absolute path, is made from it.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);

    return fallback;
}

} // namespace korvane::upb
