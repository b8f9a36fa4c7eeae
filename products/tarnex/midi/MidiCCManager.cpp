/*
 * Binds MIDI controllers to parameters or registered callbacks, and learns new bindings from
 * incoming MIDI. Edits go to the map tree, from which rebuildSnapshot makes the list that
 * handleControllerMessage reads. Learning runs the other way: processMidiBuffer collects
 * controllers, and timerCallback turns them into mappings in the tree. Callback targets are queued
 * by pointer and run later in handleAsyncUpdate, so a registered function must stay in place once
 * it has been published.
 */
#include "tarnex/midi/MidiCCManager.h"

#include "core/files/ValueTreeFile.h"

#include <algorithm>

namespace korvane
{
inline namespace tarnex_family
{

namespace
{
const juce::Identifier mapType ("MIDICC"), mappingType ("MAPPING"), paramProperty ("param"),
    modWheelSensitivity ("modWheelSensitivity");

// Indexed by the modWheelSensitivity property: 0 gives 0.1, 2 gives the full wheel and 3 turns it
// off.
constexpr float modWheelFactors[] = { 0.1f, 0.25f, 1.0f, 0.0f };

// Only an exact 0 to 1 range with step 1 counts as a switch; a continuous 0 to 1 range does not.
bool isSwitch (const juce::NormalisableRange<float>& range)
{
    const std::equal_to<float> same;
    return same (range.start, 0.0f) && same (range.end, 1.0f) && same (range.interval, 1.0f);
}
} // namespace

MidiCCManager::MidiCCManager (juce::AudioProcessorValueTreeState& state, const juce::File& propertiesFile,
                              const juce::String& initialParameter)
    : valueTreeState (state), undoManager (state.undoManager)
{
    jobs.allocate (jobQueueSize);

    // A missing file gives an invalid tree, whose child lookup is invalid too, so it takes the
    // same path as a file without a map.
    const auto stored = propertiesFile.existsAsFile() ? loadValueTreeFromFile (propertiesFile) : juce::ValueTree();
    const auto storedMap = stored.getChildWithName (mapType);

    if (storedMap.isValid())
        map = storedMap.createCopy();

    if (! storedMap.isValid() || ! map.hasProperty (paramProperty))
        setLearnParameter (initialParameter);

    // A map stored with learning on would otherwise come back in that state.
    map.setProperty (learnProperty, false, nullptr);
    followMap();
}

MidiCCManager::~MidiCCManager()
{
    stopFollowingMap();
    // An update still pending here would otherwise call into a destroyed object.
    cancelPendingUpdate();
}

void MidiCCManager::addControllerTarget (const juce::String& id, std::function<void (float)> target)
{
    if (targets.find (id) != targets.end())
        return;

    targets.emplace (id, std::move (target));
    // A restored mapping may already name this target; it bound nothing until now, so the list has
    // to be built again.
    rebuildSnapshot();
}

//==============================================================================
void MidiCCManager::setLearnParameter (const juce::String& id)
{
    map.setProperty (learnProperty, false, nullptr);
    map.setProperty (paramProperty, id, nullptr);
}

void MidiCCManager::processMidiBuffer (const juce::MidiBuffer& midi) noexcept
{
    if (! learning.load())
        return;

    learntControllers.push (midi);
}

void MidiCCManager::timerCallback()
{
    // The queue is emptied even when learning has ended, so old controllers are not bound in a
    // later session. If several arrive while learning stays on, the last one wins, as each
    // addMapping call overwrites the one before.
    learntControllers.takeEach ([this] (int cc)
    {
        if (learning.load())
            addMapping (cc);
    });
}

void MidiCCManager::addMapping (int cc)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    const auto param = map[paramProperty].toString();

    if (param.isEmpty())
        return;

    for (auto mapping : map)
    {
        if (mapping.hasType (mappingType) && mapping[idProperty].toString() == param)
        {
            // A parameter already in the map keeps its entry and only changes controller: bound to
            // 7, it moves to 10 on addMapping (10).
            mapping.setProperty (ccProperty, cc, undoManager);
            return;
        }
    }

    map.appendChild (juce::ValueTree (mappingType, { { idProperty, param }, { ccProperty, cc } }), undoManager);
}

void MidiCCManager::clearAllMappings()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    map.removeAllChildren (undoManager);
}

void MidiCCManager::removeMapping (const juce::String& id)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    for (const auto& mapping : map)
    {
        if (mapping.hasType (mappingType) && mapping[idProperty].toString() == id)
        {
            map.removeChild (mapping, undoManager);
            // The loop has to end here, because the removal changes the children it is walking
            // through.
            return;
        }
    }
}

int MidiCCManager::getMappedController (const juce::String& id) const
{
    for (const auto& mapping : map)
        if (mapping.hasType (mappingType) && mapping[idProperty].toString() == id)
            return static_cast<int> (mapping[ccProperty]);

    return -1;
}

//==============================================================================
void MidiCCManager::handleControllerMessage (int, int cc, int value) noexcept
{
    value = juce::jlimit (0, 127, value);

    snapshots.read ([this, cc, value] (const Snapshot& snapshot)
    {
        for (const auto& binding : snapshot)
        {
            if (binding.cc != cc)
                continue;

            if (binding.parameter != nullptr)
            {
                // A switch flips at the middle of the range: 63 gives 0 and 64 gives 1. Other
                // parameters get the value as a fraction, so 64 gives about 0.504.
                const float normalised = binding.isSwitch ? (value > 63 ? 1.0f : 0.0f) : static_cast<float> (value) / 127.0f;
                binding.parameter->setValue (normalised);
                binding.parameter->sendValueChangedMessageToListeners (normalised);
            }
            else
            {
                queueJob (binding.target, static_cast<float> (value) / 127.0f);
            }
        }
    });
}

void MidiCCManager::queueJob (const std::function<void (float)>* target, float value) noexcept
{
    jobs.push (target, value);   // a full ring drops the newest value
    triggerAsyncUpdate();
}

void MidiCCManager::handleAsyncUpdate()
{
    snapshots.releaseRetired();

    // Every job queued so far runs now: updates coalesce, so none may wait for a later one.
    jobs.runAll();
}

//==============================================================================
void MidiCCManager::rebuildSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->reserve (static_cast<size_t> (map.getNumChildren()));

    for (const auto& mapping : map)
    {
        const auto id = mapping[idProperty].toString();
        const auto cc = static_cast<int> (mapping[ccProperty]);

        if (! mapping.hasType (mappingType) || id.isEmpty() || ! juce::isPositiveAndBelow (cc, 128))
            continue;

        // A parameter takes precedence over a target with the same ID. The address of the target's
        // function stays valid when more are added, since std::map does not move its elements.
        if (auto* parameter = valueTreeState.getParameter (id))
            snapshot->push_back ({ cc, parameter, isSwitch (parameter->getNormalisableRange()), nullptr });
        else if (const auto target = targets.find (id); target != targets.end() && target->second)
            snapshot->push_back ({ cc, nullptr, false, &target->second });
    }

    // An empty list is published as well; that is how clearing the map unbinds everything.
    snapshots.publish (std::move (snapshot));
}

//==============================================================================
void MidiCCManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == modWheelSensitivity)
    {
        const int index = static_cast<int> (tree[property]);

        // An index outside the table leaves the previous factor in force.
        if (juce::isPositiveAndBelow (index, static_cast<int> (std::size (modWheelFactors))))
            modWheelFactor.store (modWheelFactors[index]);

        // The sensitivity affects no binding, so the base class handling is skipped.
        return;
    }

    ControllerMapListener::valueTreePropertyChanged (tree, property);
}

void MidiCCManager::valueTreeRedirected (juce::ValueTree& tree)
{
    // When the map handle is pointed at another tree, all its mappings may differ, so the list is
    // rebuilt from scratch.
    if (tree == map)
        rebuildSnapshot();
}

} // inline namespace tarnex_family
} // namespace korvane
