#include "core/macros/MacroParameter.h"

#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"
#include "core/macros/MacroTreeIds.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

MacroParameter::MacroParameter (MacroManager& manager, int voice, juce::AudioProcessorValueTreeState* state)
    : macroManager (&manager), valueTreeState (state), voiceIndex (voice)
{
}

MacroParameter::~MacroParameter()
{
    if (macro != nullptr)
        macro->mappings.removeListener (this);
}

void MacroParameter::parameterValueChanged (int, float newValue)
{
    if (hostParameter == nullptr || ! std::isfinite (newValue))
        return;

    ramp.setTarget (hostParameter->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, newValue)));
    deliverChange();
}

void MacroParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    if (macro != nullptr)
        macro->mappings.removeListener (this);

    RampedQueueableParameter::attachToValueTreeParameter (state, id);
    macro = dynamic_cast<MacroProcessorParameter*> (hostParameter);

    if (macro == nullptr)
        return;

    if (hasQueueOwner())
    {
        // Already owned and maybe processed: hand the copy over like any later change.
        setMappings (macro->mappings);
    }
    else
    {
        // Not processed by anyone yet, so the first copy can be installed directly.
        auto set = buildSet (macro->mappings);
        activeSet = set.get();
        appliedGeneration.store (set->generation);
        ownedSets.push_back (std::move (set));
        mappingsChanged.store (true);
    }

    macro->mappings.addListener (this);
}

void MacroParameter::handleHostValue (float value)
{
    if (value != hostValue.load())
    {
        hostValue.store (value);
        mappingsChanged.store (false);
        applyMappings();
    }
    else if (mappingsChanged.exchange (false))
    {
        // Cleared before applying: a copy published meanwhile raises the flag again.
        applyMappings();
    }
}

void MacroParameter::applyMappings()
{
    applyMappingsWithSharedTerm (0.0f);
}

void MacroParameter::applyMappingsWithSharedTerm (float sharedTerm)
{
    takePublishedSet();

    if (activeSet == nullptr)
        return;

    const float macroValue = hostValue.load();
    const float voiceSum = ((aftertouchDepth * aftertouchValue + macroValue) + velocityDepth * velocityValue) + sharedTerm;
    const float sharedSum = macroValue + sharedTerm;

    for (const auto& mapping : activeSet->mappings)
        offsetBinding (mapping.parameterId, voiceSum * mapping.amount, sharedSum * mapping.amount);
}

void MacroParameter::setParameterOffset (const juce::String& targetId, float offset)
{
    offsetBinding (targetId, offset, offset);
}

void MacroParameter::offsetBinding (const juce::String& targetId, float voiceOffset, float sharedOffset)
{
    size_t target = 0;
    float offset = 0.0f;

    if (const auto* bindings = macroManager->findBindings (targetId); bindings != nullptr && ! bindings->empty())
    {
        if (bindings->size() <= maxVoices && pickTarget (bindings->size(), voiceOffset, sharedOffset, target, offset))
            applyOffset ((*bindings)[target], offset);

        return;
    }

    if (auto* link = macroManager->getSubParameterLinks().find (targetId))
        if (pickTarget (link->size(), voiceOffset, sharedOffset, target, offset))
            link->applyMacroOffset (target, offset);
}

bool MacroParameter::pickTarget (size_t count, float voiceOffset, float sharedOffset, size_t& target, float& offset) const noexcept
{
    // A single target is a shared stage's, owned by voice 0.
    if (count == 1)
    {
        target = 0;
        offset = sharedOffset;
        return voiceIndex == 0;
    }

    target = static_cast<size_t> (voiceIndex);
    offset = voiceOffset;
    return voiceIndex >= 0 && target < count;
}

void MacroParameter::applyOffset (Parameter* binding, float offset)
{
    auto* ramped = dynamic_cast<RampedParameter*> (binding);

    if (ramped == nullptr)
        return;

    auto* host = ramped->getHostParameter();

    if (host == nullptr)
        return;

    ramped->macroOffset.store (offset);
    ramped->parameterValueChanged (host->getParameterIndex(), host->getValue());
}

void MacroParameter::setMappings (const juce::ValueTree& mappingTree)
{
    if (! hasQueueOwner() || ! mappingTree.isValid())
        return;

    publish (buildSet (mappingTree));
    mappingsChanged.store (true);
    queueChange();
}

std::unique_ptr<MacroParameter::MappingSet> MacroParameter::buildSet (const juce::ValueTree& mappingTree)
{
    auto set = std::make_unique<MappingSet>();
    set->generation = ++lastGeneration;

    std::vector<juce::String> ids;

    for (const auto& child : mappingTree)
    {
        const auto targetId = child[MacroTreeIds::id].toString();
        auto amount = static_cast<float> (child[MacroTreeIds::amount]);

        // Saved trees may be damaged: an amount that is not a number moves nothing.
        amount = std::isfinite (amount) ? juce::jlimit (-1.0f, 1.0f, amount) : 0.0f;

        set->mappings.push_back ({ targetId, amount });
        ids.push_back (targetId);
    }

    const auto contains = [] (const std::vector<juce::String>& list, const juce::String& id)
    {
        return std::find (list.begin(), list.end(), id) != list.end();
    };

    // A removed mapping's offset returns to 0 on the audio thread when it takes a copy that no
    // longer holds it. The clear is repeated in every copy until the audio thread has taken
    // one of them, since it may skip copies published in quick succession.
    const auto applied = appliedGeneration.load (std::memory_order_acquire);

    pendingClears.erase (std::remove_if (pendingClears.begin(), pendingClears.end(),
                                         [&] (const ClearedMapping& c) { return c.generation <= applied || contains (ids, c.parameterId); }),
                         pendingClears.end());

    for (const auto& previous : lastPublishedIds)
    {
        const bool alreadyPending = std::any_of (pendingClears.begin(), pendingClears.end(),
                                                 [&] (const ClearedMapping& c) { return c.parameterId == previous; });

        if (! contains (ids, previous) && ! alreadyPending)
            pendingClears.push_back ({ previous, set->generation });
    }

    for (const auto& c : pendingClears)
        set->cleared.push_back (c.parameterId);

    lastPublishedIds = std::move (ids);
    return set;
}

void MacroParameter::publish (std::unique_ptr<MappingSet> set)
{
    releaseRetiredSets();

    auto* const raw = set.get();
    ownedSets.push_back (std::move (set));

    // A copy still waiting was never seen by the audio thread, so it can go at once.
    if (auto* unseen = publishedSet.exchange (raw, std::memory_order_acq_rel))
        ownedSets.erase (std::find_if (ownedSets.begin(), ownedSets.end(),
                                       [unseen] (const auto& owned) { return owned.get() == unseen; }));
}

void MacroParameter::releaseRetiredSets()
{
    // The audio thread only moves to newer copies, so every copy older than the one it
    // acknowledged is out of its reach.
    const auto applied = appliedGeneration.load (std::memory_order_acquire);

    ownedSets.erase (std::remove_if (ownedSets.begin(), ownedSets.end(),
                                     [applied] (const auto& owned) { return owned->generation < applied; }),
                     ownedSets.end());
}

void MacroParameter::takePublishedSet() noexcept
{
    auto* const next = publishedSet.exchange (nullptr, std::memory_order_acq_rel);

    if (next == nullptr)
        return;

    activeSet = next;

    for (const auto& targetId : next->cleared)
        offsetBinding (targetId, 0.0f, 0.0f);

    appliedGeneration.store (next->generation, std::memory_order_release);
}

// The callbacks re-read the whole macro tree rather than the tree they name, so a stray
// grandchild in a damaged tree cannot stand in for the mapping list.
void MacroParameter::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == MacroTreeIds::amount && macro != nullptr)
        setMappings (macro->mappings);
}

void MacroParameter::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    if (macro != nullptr)
        setMappings (macro->mappings);
}

void MacroParameter::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    // The removed mapping's offset is cleared by the audio thread when it takes the new copy,
    // so it cannot be overwritten there by an older copy that still held the mapping.
    if (macro != nullptr)
        setMappings (macro->mappings);
}

void MacroParameter::valueTreeRedirected (juce::ValueTree& tree)
{
    setMappings (tree);
}

} // namespace korvane
