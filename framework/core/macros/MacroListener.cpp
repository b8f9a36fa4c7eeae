/*
 * Keeps an amount and a mapped flag in step with the child of a macro tree whose id equals
 * parameterId. Tree events update these two atomics, then trigger delivers them to the callback,
 * at once on the message thread or later through the async updater. The id must be set before
 * attaching, because the first lookup uses it.
 */
#include "core/macros/MacroListener.h"

#include "core/macros/MacroTreeIds.h"

namespace korvane
{

MacroListener::~MacroListener()
{
    if (macroTree != nullptr)
        macroTree->removeListener (this);

    // Comes after the listener is removed, so that a later tree change cannot queue another
    // update.
    cancelPendingUpdate();
}

void MacroListener::attachToMacro (juce::ValueTree& macroMappingTree)
{
    if (macroTree != nullptr)
        macroTree->removeListener (this);

    macroTree = &macroMappingTree;
    macroTree->addListener (this);
    readMapping();
    trigger();
}

void MacroListener::readMapping()
{
    const auto mapping = macroTree->getChildWithProperty (MacroTreeIds::id, parameterId);
    mapped.store (mapping.isValid());
    // Without a mapping the amount falls back to 0, matching what a removal stores.
    amount.store (mapping.isValid() ? static_cast<float> (mapping[MacroTreeIds::amount]) : 0.0f);
}

bool MacroListener::isOwnMapping (const juce::ValueTree& tree) const
{
    // The hasProperty test keeps a child without an id from matching a parameterId that is still
    // unset.
    return tree.hasProperty (MacroTreeIds::id) && tree[MacroTreeIds::id].toString() == parameterId;
}

void MacroListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A tree's listeners also hear about its descendants, so changes to other parameters' mappings
    // arrive here and are dropped.
    if (property != MacroTreeIds::amount || ! isOwnMapping (tree))
        return;

    amount.store (static_cast<float> (tree[MacroTreeIds::amount]));
    trigger();
}

void MacroListener::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (! isOwnMapping (child))
        return;

    amount.store (static_cast<float> (child[MacroTreeIds::amount]));
    mapped.store (true);
    trigger();
}

void MacroListener::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    if (! isOwnMapping (child))
        return;

    amount.store (0.0f);
    mapped.store (false);
    trigger();
}

void MacroListener::valueTreeRedirected (juce::ValueTree&)
{
    if (macroTree == nullptr)
        return;

    // The handle now refers to different data, so the stored state is looked up afresh.
    readMapping();
    trigger();
}

void MacroListener::trigger()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MacroListener::handleAsyncUpdate()
{
    if (callback)
        callback (amount.load(), mapped.load());
}

} // namespace korvane
