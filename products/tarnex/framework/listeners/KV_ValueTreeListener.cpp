/*
 * Passes the events of one shared value tree on to assignable callbacks, and can replay its
 * properties on request.
 */
#include "tarnex/framework/listeners/KV_ValueTreeListener.h"

namespace Tarnex
{

KV_ValueTreeListener::~KV_ValueTreeListener()
{
    watch (nullptr);
}

void KV_ValueTreeListener::watch (std::shared_ptr<juce::ValueTree> tree)
{
    // Listeners belong to the ValueTree object itself, so this one is removed before the pointer,
    // perhaps the last to that object, is replaced.
    if (watched != nullptr)
        watched->removeListener (this);

    watched = std::move (tree);

    if (watched != nullptr)
        watched->addListener (this);
}

void KV_ValueTreeListener::refreshAllProperties()
{
    if (watched == nullptr || ! onPropertyChanged)
        return;

    // A callback may change the tree: walk a copy of the names.
    juce::Array<juce::Identifier> names;

    for (int i = 0; i < watched->getNumProperties(); ++i)
        names.add (watched->getPropertyName (i));

    // The copy shares the watched tree's data, so edits by a callback reach the real tree, and it
    // keeps that data alive if a callback calls watch().
    auto tree = *watched;

    for (const auto& name : names)
        onPropertyChanged (tree, name);
}

void KV_ValueTreeListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (onPropertyChanged)
        onPropertyChanged (tree, property);
}

void KV_ValueTreeListener::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (onChildAdded)
        onChildAdded (parent, child);
}

void KV_ValueTreeListener::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    if (onChildRemoved)
        onChildRemoved (parent, child, index);
}

} // namespace Tarnex
