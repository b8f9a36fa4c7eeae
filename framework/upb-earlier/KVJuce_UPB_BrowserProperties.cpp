/*
 * Builds the browser's property tree and completes a saved one. The defaults serve both as the
 * result when nothing was saved and as the source for whatever a saved tree lacks. Folder lists
 * are written and read through the same numbered keys. No change goes through an undo manager.
 */
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"

#include "core/files/FileNames.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace ids = KVJuce_UPB_IDs;

namespace
{

// The number is part of the node's type, so each slot can be found by name.
juce::ValueTree createSlot (int number)
{
    juce::ValueTree slot (ids::numbered (ids::Slot, number));
    slot.setProperty (ids::assigned_patch, KVJuce_UPB_BrowserProperties::emptySlot, nullptr);
    slot.setProperty (ids::path, juce::String(), nullptr);
    return slot;
}

juce::ValueTree withState (const juce::Identifier& type, const juce::Identifier& key, const juce::var& value)
{
    juce::ValueTree child (type);
    child.setProperty (key, value, nullptr);
    return child;
}

} // namespace

juce::ValueTree KVJuce_UPB_BrowserProperties::createDefaults (const juce::Array<juce::File>& defaultFolders)
{
    juce::ValueTree props (ids::UPB_Props);
    props.appendChild (createDirectoryList (defaultFolders), nullptr);

    juce::ValueTree slots (ids::ProgChangeSlots);

    // Slots count from 1 to 128, whereas the folder keys count from 0.
    for (int number = 1; number <= numProgramChangeSlots; ++number)
        slots.appendChild (createSlot (number), nullptr);

    props.appendChild (slots, nullptr);

    juce::ValueTree andOr (ids::AndOrStates);
    andOr.setProperty (ids::typeAndFilterState, "or", nullptr);
    andOr.setProperty (ids::timbreAndFilterState, "or", nullptr);
    props.appendChild (andOr, nullptr);

    props.appendChild (withState (ids::QsConfimationState, ids::state, true), nullptr);
    props.appendChild (withState (ids::ProgChangeOverwriteState, ids::state, true), nullptr);
    props.appendChild (withState (ids::PatchSortState, ids::id, 4), nullptr);

    // Fewer than two default folders leave the last save folder empty.
    const auto lastSaved = defaultFolders.size() >= 2 ? defaultFolders.getReference (1).getFullPathName() : juce::String();
    props.appendChild (withState (ids::LastDirectorySaved, ids::state, lastSaved), nullptr);
    return props;
}

juce::ValueTree KVJuce_UPB_BrowserProperties::fromSaved (const juce::ValueTree& propertiesFileTree,
                                                          const juce::Array<juce::File>& defaultFolders)
{
    const auto saved = propertiesFileTree.getChildWithName (ids::UPB_Props);
    auto defaults = createDefaults (defaultFolders);

    if (! saved.isValid())
        return defaults;

    // An older or damaged file may lack children; the browser relies on every one of them.
    auto props = saved.createCopy();

    // Only presence is checked, so a saved child keeps its own values. The default is copied
    // because a ValueTree node can have only one parent.
    for (const auto& child : defaults)
        if (! props.getChildWithName (child.getType()).isValid())
            props.appendChild (child.createCopy(), nullptr);

    auto slots = props.getChildWithName (ids::ProgChangeSlots);

    // A saved list of 100 slots gets numbers 101 to 128; one with 128 or more is left as it is.
    for (int number = slots.getNumChildren() + 1; number <= numProgramChangeSlots; ++number)
        slots.appendChild (createSlot (number), nullptr);

    return props;
}

juce::ValueTree KVJuce_UPB_BrowserProperties::createDirectoryList (const juce::Array<juce::File>& folders)
{
    juce::ValueTree list (ids::GlobalDirectoryList);

    for (int i = 0; i < folders.size(); ++i)
        list.setProperty (ids::numbered (ids::Dir, i), folders.getReference (i).getFullPathName(), nullptr);

    return list;
}

juce::Array<juce::File> KVJuce_UPB_BrowserProperties::readDirectoryList (const juce::ValueTree& directoryList)
{
    juce::Array<juce::File> folders;

    // A missing key adds an empty entry instead of moving later folders up, so a folder's index in
    // the result matches its key.
    for (int i = 0; i < directoryList.getNumProperties(); ++i)
        folders.add (korvane::fileFromStoredPath (directoryList[ids::numbered (ids::Dir, i)].toString()));

    return folders;
}
