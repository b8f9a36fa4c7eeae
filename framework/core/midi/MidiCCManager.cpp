/*
 * Keeps a value tree of controller mappings and applies incoming controller values through a flat
 * list built from it. Map changes, registered targets and replaced maps lead to a rebuild, which
 * resolves each ID to a parameter or a target and publishes the list for the audio thread.
 * Parameters are set directly on that thread, while target callbacks pass through a queue emptied
 * on the message thread. Learning runs the other way: the audio thread hands over controllers, and
 * the timer turns them into mappings. Layout files hold copies of the same tree and are accepted
 * only for the same product.
 */
#include "MidiCCManager.h"

#include "core/files/ValueTreeFile.h"
#include "core/platform/ShellFolders.h"

#include <algorithm>

namespace korvane
{
namespace
{
const juce::Identifier mappingType ("MAPPING");
const juce::Identifier instrumentProperty ("instrument");
const juce::Identifier paramProperty ("param");
const juce::Identifier nameProperty ("name");
const juce::Identifier mapType ("MIDICC");

enum class Response
{
    onOff,     // 0 to 1 in steps of 1: on above 63
    symmetric, // centred on 0: 64 gives exactly the centre
    linear
};

// The comparisons are exact: 0 to 1 with a step of 0.5 is linear, not a switch. A range of -12 to
// 12 sums to 0 and so counts as symmetric.
Response responseOf (const juce::NormalisableRange<float>& range)
{
    const std::equal_to<float> same;

    if (same (range.start, 0.0f) && same (range.end, 1.0f) && same (range.interval, 1.0f))
        return Response::onOff;

    if (same (range.start + range.end, 0.0f))
        return Response::symmetric;

    return Response::linear;
}

// The value must be 0 to 127. Plain division gives 64 / 127 = 0.504, which on an unskewed -12 to
// 12 range is about 0.09 instead of 0; hence the special case for 64.
float normalisedValue (Response response, int value) noexcept
{
    switch (response)
    {
        case Response::onOff:     return value > 63 ? 1.0f : 0.0f;
        case Response::symmetric: return value == 64 ? 0.5f : static_cast<float> (value) / 127.0f;
        case Response::linear:    break;
    }

    return static_cast<float> (value) / 127.0f;
}

// The name of a layout is its file name without the extension, whichever separator the path uses.
juce::String layoutNameFromPath (const juce::String& path)
{
    // A missing separator gives -1, so the + 1 starts at the first character. Only the last dot
    // ends the name: "maps/Live.v2.kvcc" becomes "Live.v2".
    const auto fileName = path.substring (std::max (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\')) + 1);
    const auto dot = fileName.lastIndexOfChar ('.');
    return dot >= 0 ? fileName.substring (0, dot) : fileName;
}
} // namespace

struct MidiCCManager::Snapshot
{
    // Either parameter or target is set, never both; the audio thread tells them apart by the null
    // parameter.
    struct Binding
    {
        int cc;
        juce::RangedAudioParameter* parameter;
        Response response;
        // Points into the targets map, whose entries keep their address while others are added.
        // Registering an ID again assigns to the same object, so existing bindings reach the new
        // callback.
        const std::function<void (float)>* target;
    };

    std::vector<Binding> bindings;
};

MidiCCManager::MidiCCManager (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& product,
                              const juce::String& initialLearnParameter)
    : parameters (parametersToUse),
      undoManager (parametersToUse.undoManager),
      productName (product)
{
    setLearnParameter (initialLearnParameter);
    followMap();
}

MidiCCManager::~MidiCCManager()
{
    stopFollowingMap();
    cancelPendingUpdate();
}

//==============================================================================
void MidiCCManager::setLearnParameter (const juce::String& id)
{
    // The null undo manager keeps these three writes out of the undo history, so undoing a mapping
    // leaves the choice of parameter alone.
    map.setProperty (instrumentProperty, productName, nullptr);
    map.setProperty (learnProperty, false, nullptr);
    map.setProperty (paramProperty, id, nullptr);
}

void MidiCCManager::processMidiBuffer (const juce::MidiBuffer& midi)
{
    if (! learning.load())
        return;

    learntControllers.push (midi);
}

void MidiCCManager::timerCallback()
{
    // A list replaced during an audio pass cannot be freed at once, so each tick tries again.
    snapshots.releaseRetired();
    learntControllers.takeEach ([this] (int cc) { addMapping (cc); });
}

//==============================================================================
void MidiCCManager::addMapping (int cc)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    const auto id = map[paramProperty].toString();
    if (id.isEmpty())
        return;

    auto mapping = map.getChildWithProperty (idProperty, id);

    if (mapping.isValid())
    {
        // Only the ID is unique in the map. Several parameters may share one controller.
        mapping.setProperty (ccProperty, cc, undoManager);
        return;
    }

    // The child is completed before it is attached, so the append is the only undoable action and
    // one undo removes the whole mapping.
    juce::ValueTree newMapping (mappingType);
    newMapping.setProperty (idProperty, id, nullptr);
    newMapping.setProperty (ccProperty, cc, nullptr);
    map.appendChild (newMapping, undoManager);
}

void MidiCCManager::removeMapping (const juce::String& id)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    auto mapping = map.getChildWithProperty (idProperty, id);
    if (mapping.isValid())
        map.removeChild (mapping, undoManager);
}

void MidiCCManager::clearAllMappings()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    map.removeAllChildren (undoManager);
}

int MidiCCManager::getMappedController (const juce::String& id) const
{
    const auto mapping = map.getChildWithProperty (idProperty, id);
    return mapping.isValid() ? static_cast<int> (mapping[ccProperty]) : -1;
}

void MidiCCManager::registerTarget (const juce::String& id, std::function<void (float)> callback)
{
    // Allocated once only: a second allocation would discard queued calls and replace storage the
    // audio thread may be writing to.
    if (! callbackQueue.isAllocated())
        callbackQueue.allocate (callbackQueueSize);

    targets[id] = std::move (callback);
    // The map may already hold a mapping for this ID, which bound nothing until now.
    rebuildSnapshot();
}

void MidiCCManager::replaceMap (const juce::ValueTree& source)
{
    auto copy = source.createCopy();
    // A missing property reads as false, so valueTreeRedirected() switches learning off whatever
    // the source said.
    copy.removeProperty (learnProperty, nullptr);
    map = copy; // keeps this manager as listener; valueTreeRedirected rebuilds the bindings
}

//==============================================================================
void MidiCCManager::handleControllerMessage (int /*channel*/, int cc, int value)
{
    value = juce::jlimit (0, 127, value);

    snapshots.read ([this, cc, value] (const Snapshot& snapshot)
    {
        for (const auto& binding : snapshot.bindings)
        {
            if (binding.cc != cc)
                continue;

            if (binding.parameter != nullptr)
            {
                const auto normalised = normalisedValue (binding.response, value);
                // setValue() alone informs nobody; the next call passes the same value to the
                // parameter's listeners.
                binding.parameter->setValue (normalised);
                binding.parameter->sendValueChangedMessageToListeners (normalised);
            }
            else
            {
                queueTargetCallback (binding.target, static_cast<float> (value) / 127.0f);
            }
        }
    });
}

void MidiCCManager::queueTargetCallback (const std::function<void (float)>* target, float value)
{
    // The call is queued before the update is triggered, so the update finds it. Several triggers
    // may merge into one update, which is why that update empties the whole queue.
    if (callbackQueue.push (target, value))
        triggerAsyncUpdate();
    // else full: the newest value is dropped
}

void MidiCCManager::handleAsyncUpdate()
{
    snapshots.releaseRetired();

    // Everything queued so far runs now, so that no value waits for a later controller.
    callbackQueue.runAll();
}

//==============================================================================
void MidiCCManager::rebuildSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->bindings.reserve (static_cast<size_t> (map.getNumChildren()));

    for (const auto& mapping : map)
    {
        if (! mapping.hasType (mappingType))
            continue;

        const auto id = mapping[idProperty].toString();
        const auto cc = static_cast<int> (mapping[ccProperty]);

        // A mapping with an empty ID or a controller outside 0 to 127 stays in the tree but is
        // left out of the list.
        if (id.isEmpty() || ! juce::isPositiveAndBelow (cc, 128))
            continue;

        if (auto* parameter = parameters.getParameter (id))
        {
            // The response is worked out here, once per rebuild, so the audio thread need not
            // examine the range. A parameter takes precedence over a target with the same ID.
            snapshot->bindings.push_back ({ cc, parameter, responseOf (parameter->getNormalisableRange()), nullptr });
        }
        else if (const auto target = targets.find (id); target != targets.end())
        {
            snapshot->bindings.push_back ({ cc, nullptr, Response::linear, &target->second });
        }
        // An ID that names nothing (a layout of another version, a forged file) binds nothing.
    }

    // An empty list is published too; otherwise the audio thread would go on using the bindings of
    // a cleared map.
    snapshots.publish (std::move (snapshot));
}

//==============================================================================
void MidiCCManager::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree != map)
        return;

    if (static_cast<bool> (map[learnProperty]) != learning.load())
        setLearning (map[learnProperty]);

    rebuildSnapshot();
}

//==============================================================================
juce::File MidiCCManager::getLayoutFolder() const
{
    return ShellFolders::getProductFolder (ShellFolders::Folder::commonApplicationData, productName).getChildFile ("CC");
}

juce::ValueTree MidiCCManager::readLayoutFile (const juce::File& file) const
{
    if (! file.hasFileExtension (layoutExtension))
        return {};

    auto tree = loadValueTreeFromFile (file);

    // The product name must match exactly, including case. An invalid tree fails hasType() and
    // ends in the same empty result.
    if (tree.hasType (mapType) && tree[instrumentProperty].toString() == productName)
        return tree;

    return {};
}

void MidiCCManager::refreshLayouts()
{
    // The tree is emptied rather than replaced, so handles given out by getLayouts() see the new
    // list.
    layouts.removeAllProperties (nullptr);
    layouts.removeAllChildren (nullptr);

    auto files = getLayoutFolder().findChildFiles (juce::File::findFiles, false, "*");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });

    // Rejected files take no index: if the second of three files belongs to another product, the
    // third becomes layout 1.
    for (const auto& file : files)
        if (auto layout = readLayoutFile (file); layout.isValid())
            layouts.appendChild (layout, nullptr);
}

void MidiCCManager::loadLayout (int index)
{
    const auto layout = layouts.getChild (index);
    if (! layout.isValid())
        return;

    // The name is set without the undo manager, so undoing a load brings back the bindings but not
    // the previous name.
    map.setProperty (nameProperty, layout[nameProperty], nullptr);

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    map.removeAllChildren (undoManager);

    // A tree can have only one parent, so each mapping is copied and the entry in layouts stays
    // complete.
    for (const auto& mapping : layout)
        map.appendChild (mapping.createCopy(), undoManager);
}

juce::String MidiCCManager::saveLayout (const juce::String& fullPath)
{
    if (! juce::File::isAbsolutePath (fullPath))
        return "Cannot save the layout to \"" + fullPath + "\": the path is not complete.";

    const juce::File file (fullPath);

    if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
        return folder.getErrorMessage();

    const auto name = layoutNameFromPath (fullPath);

    // The new name goes into a copy first, so a failed write leaves the map as it was.
    auto layout = map.createCopy();
    layout.setProperty (nameProperty, name, nullptr);
    layout.setProperty (instrumentProperty, productName, nullptr);

    if (! saveValueTreeToFile (layout, file))
        return "Could not write the layout file \"" + fullPath + "\".";

    map.setProperty (nameProperty, name, nullptr);
    map.setProperty (instrumentProperty, productName, nullptr);
    refreshLayouts();
    return {};
}

juce::Result MidiCCManager::importLayoutFile (const juce::File& file)
{
    if (! readLayoutFile (file).isValid())
        return juce::Result::fail ("Invalid mapping file.");

    const auto folder = getLayoutFolder();
    const auto destination = folder.getChildFile (file.getFileName());

    if (destination != file)
    {
        // copyFileTo() would replace an existing file. This check also keeps the clean-up below
        // from deleting a layout that was there before.
        if (destination.exists())
            return juce::Result::fail ("A layout named \"" + file.getFileName() + "\" already exists.");

        if (folder.createDirectory().failed() || ! file.copyFileTo (destination))
        {
            destination.deleteFile(); // no half-copied layout is left behind
            return juce::Result::fail ("Failed to import file.");
        }
    }

    refreshLayouts();
    return juce::Result::ok();
}

} // namespace korvane
