#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace korvane
{

/** A value-tree listener whose callbacks are assignable functions.

    The owner sets `tree`, adds this object as a listener of that tree and assigns the
    callbacks it needs; unset callbacks ignore their events. The destructor removes the
    listener from `tree`.
*/
class ValueTreeListener : public juce::ValueTree::Listener
{
public:
    ValueTreeListener() = default;
    ~ValueTreeListener() override;

    std::function<void (juce::ValueTree&, const juce::Identifier&)> onPropertyChanged;
    std::function<void (juce::ValueTree& parent, juce::ValueTree& child)> onChildAdded;
    std::function<void (juce::ValueTree& parent, juce::ValueTree& child, int index)> onChildRemoved;

    /** The tree this adaptor listens to; not owned. */
    juce::ValueTree* tree = nullptr;

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}

    /** Calls valueTreePropertyChanged for each property of `tree`, in order, so the owner can
        initialise itself from the current state. With includeChildren, every descendant's
        properties follow through sendChildPropertyChanges. */
    void sendAllPropertyChanges (bool includeChildren);

    /** Asks each descendant of parent to announce each of its properties. The messages go to
        every listener of the descendant and its ancestors, not only to this adaptor. */
    void sendChildPropertyChanges (juce::ValueTree parent);

private:
    JUCE_DECLARE_NON_COPYABLE (ValueTreeListener)
};

} // namespace korvane
