#include "tarnex/midi/MidiCCManager.h"

#include "core/files/ValueTreeFile.h"

#include <algorithm>

namespace korvane
{
inline namespace tarnex_family
{

namespace
{
const juce::Identifier mapType ("MIDICC"), mappingType ("MAPPING"), idProperty ("id"), ccProperty ("cc"),
    learnProperty ("learn"), paramProperty ("param"), modWheelSensitivity ("modWheelSensitivity");

constexpr int controllerStatus = 0xb0;
constexpr float modWheelFactors[] = { 0.1f, 0.25f, 1.0f, 0.0f };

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
    const auto stored = propertiesFile.existsAsFile() ? loadValueTreeFromFile (propertiesFile) : juce::ValueTree();
    const auto storedMap = stored.getChildWithName (mapType);

    if (storedMap.isValid())
        mappingTree = storedMap.createCopy();

    if (! storedMap.isValid() || ! mappingTree.hasProperty (paramProperty))
        setLearnParameter (initialParameter);

    mappingTree.setProperty (learnProperty, false, nullptr);
    mappingTree.addListener (this);
    rebuildSnapshot();
}

MidiCCManager::~MidiCCManager()
{
    mappingTree.removeListener (this);
    stopTimer();
    cancelPendingUpdate();
}

void MidiCCManager::addControllerTarget (const juce::String& id, std::function<void (float)> target)
{
    if (targets.find (id) != targets.end())
        return;

    targets.emplace (id, std::move (target));
    rebuildSnapshot();
}

//==============================================================================
void MidiCCManager::setLearnParameter (const juce::String& id)
{
    mappingTree.setProperty (learnProperty, false, nullptr);
    mappingTree.setProperty (paramProperty, id, nullptr);
}

void MidiCCManager::setLearning (bool shouldLearn)
{
    // Controllers seen before this session must not bind anything.
    learnFifo.finishedRead (learnFifo.getNumReady());
    learning.store (shouldLearn);

    if (shouldLearn)
        startTimer (1);
    else
        stopTimer();
}

void MidiCCManager::processMidiBuffer (const juce::MidiBuffer& midi) noexcept
{
    if (! learning.load())
        return;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3 || (metadata.data[0] & 0xf0) != controllerStatus)
            continue;

        const auto scope = learnFifo.write (1);

        if (scope.blockSize1 == 0)
            return;   // the message thread is behind: a later controller would win anyway

        learntControllers[static_cast<size_t> (scope.startIndex1)] = metadata.data[1] & 0x7f;
    }
}

void MidiCCManager::timerCallback()
{
    learnFifo.read (learnFifo.getNumReady()).forEach ([this] (int index)
    {
        if (learning.load())
            addMapping (learntControllers[static_cast<size_t> (index)]);
    });
}

void MidiCCManager::addMapping (int cc)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    const auto param = mappingTree[paramProperty].toString();

    if (param.isEmpty())
        return;

    for (auto mapping : mappingTree)
    {
        if (mapping.hasType (mappingType) && mapping[idProperty].toString() == param)
        {
            mapping.setProperty (ccProperty, cc, undoManager);
            return;
        }
    }

    mappingTree.appendChild (juce::ValueTree (mappingType, { { idProperty, param }, { ccProperty, cc } }), undoManager);
}

void MidiCCManager::clearAllMappings()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    mappingTree.removeAllChildren (undoManager);
}

int MidiCCManager::getMappedController (const juce::String& id) const
{
    for (const auto& mapping : mappingTree)
        if (mapping.hasType (mappingType) && mapping[idProperty].toString() == id)
            return static_cast<int> (mapping[ccProperty]);

    return -1;
}

//==============================================================================
void MidiCCManager::handleControllerMessage (int, int cc, int value) noexcept
{
    audioPasses.fetch_add (1);

    if (const auto* snapshot = liveSnapshot.load())
    {
        value = juce::jlimit (0, 127, value);

        for (const auto& binding : *snapshot)
        {
            if (binding.cc != cc)
                continue;

            if (binding.parameter != nullptr)
            {
                const float normalised = binding.isSwitch ? (value > 63 ? 1.0f : 0.0f) : static_cast<float> (value) / 127.0f;
                binding.parameter->setValue (normalised);
                binding.parameter->sendValueChangedMessageToListeners (normalised);
            }
            else
            {
                queueJob (binding.target, static_cast<float> (value) / 127.0f);
            }
        }
    }

    audioPasses.fetch_add (1);
}

void MidiCCManager::queueJob (const std::function<void (float)>* target, float value) noexcept
{
    const auto write = jobWriteIndex.load (std::memory_order_relaxed);
    const auto next = (write + 1) % jobQueueSize;

    if (next != jobReadIndex.load (std::memory_order_acquire))
    {
        jobs[static_cast<size_t> (write)] = { target, value };
        jobWriteIndex.store (next, std::memory_order_release);
    }

    triggerAsyncUpdate();
}

void MidiCCManager::handleAsyncUpdate()
{
    releaseRetiredSnapshots();

    // Every job queued so far runs now: updates coalesce, so none may wait for a later one.
    auto read = jobReadIndex.load (std::memory_order_relaxed);

    while (read != jobWriteIndex.load (std::memory_order_acquire))
    {
        const auto job = jobs[static_cast<size_t> (read)];
        read = (read + 1) % jobQueueSize;
        jobReadIndex.store (read, std::memory_order_release);

        if (job.target != nullptr && *job.target)
            (*job.target) (job.value);
    }
}

//==============================================================================
void MidiCCManager::rebuildSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->reserve (static_cast<size_t> (mappingTree.getNumChildren()));

    for (const auto& mapping : mappingTree)
    {
        const auto id = mapping[idProperty].toString();
        const auto cc = static_cast<int> (mapping[ccProperty]);

        if (! mapping.hasType (mappingType) || id.isEmpty() || ! juce::isPositiveAndBelow (cc, 128))
            continue;

        if (auto* parameter = valueTreeState.getParameter (id))
            snapshot->push_back ({ cc, parameter, isSwitch (parameter->getNormalisableRange()), nullptr });
        else if (const auto target = targets.find (id); target != targets.end() && target->second)
            snapshot->push_back ({ cc, nullptr, false, &target->second });
    }

    auto previous = std::move (currentSnapshot);
    currentSnapshot = std::move (snapshot);
    liveSnapshot.store (currentSnapshot.get());

    if (previous != nullptr)
        retiredSnapshots.push_back ({ std::move (previous), audioPasses.load() });

    releaseRetiredSnapshots();
}

void MidiCCManager::releaseRetiredSnapshots()
{
    const auto passes = audioPasses.load();

    // Retired outside an audio pass (even count), or during a pass that has ended since.
    retiredSnapshots.erase (std::remove_if (retiredSnapshots.begin(), retiredSnapshots.end(),
                                            [passes] (const RetiredSnapshot& r)
                                            { return r.audioPassAtRetirement % 2 == 0 || r.audioPassAtRetirement != passes; }),
                            retiredSnapshots.end());
}

//==============================================================================
void MidiCCManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == modWheelSensitivity)
    {
        const int index = static_cast<int> (tree[property]);

        if (juce::isPositiveAndBelow (index, static_cast<int> (std::size (modWheelFactors))))
            modWheelFactor.store (modWheelFactors[index]);

        return;
    }

    if (tree == mappingTree)
    {
        if (property == learnProperty && static_cast<bool> (tree[property]) != learning.load())
            setLearning (tree[property]);
    }
    else if (tree.getParent() == mappingTree && (property == idProperty || property == ccProperty))
    {
        rebuildSnapshot();
    }
}

void MidiCCManager::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent == mappingTree)
        rebuildSnapshot();
}

void MidiCCManager::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == mappingTree)
        rebuildSnapshot();
}

void MidiCCManager::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == mappingTree)
        rebuildSnapshot();
}

void MidiCCManager::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree == mappingTree)
        rebuildSnapshot();
}

} // inline namespace tarnex_family
} // namespace korvane
