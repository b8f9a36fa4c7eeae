/*
 * Routes value-tree events to assignable callbacks and can replay existing properties as if they
 * had just changed. The replay calls this object's own handler for the root's properties, but
 * sends real change messages for those of descendants. This object hears the latter only while it
 * is registered with the tree.
 */
#include "core/listeners/ValueTreeListener.h"

namespace korvane
{

ValueTreeListener::~ValueTreeListener()
{
    if (tree != nullptr)
        tree->removeListener (this);
}

void ValueTreeListener::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& property)
{
    if (onPropertyChanged)
        onPropertyChanged (changedTree, property);
}

void ValueTreeListener::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (onChildAdded)
        onChildAdded (parent, child);
}

void ValueTreeListener::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    if (onChildRemoved)
        onChildRemoved (parent, child, index);
}

void ValueTreeListener::sendAllPropertyChanges (bool includeChildren)
{
    if (tree == nullptr)
        return;

    for (int i = 0; i < tree->getNumProperties(); ++i)
        valueTreePropertyChanged (*tree, tree->getPropertyName (i));

    if (includeChildren)
        sendChildPropertyChanges (*tree);
}

// Walks depth first, announcing a child's properties before those of its own children. The tree is
// taken by value cheaply, since a ValueTree is a counted handle to shared data and the copy refers
// to the same node.
void ValueTreeListener::sendChildPropertyChanges (juce::ValueTree parent)
{
    for (auto child : parent)
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
            child.sendPropertyChangeMessage (child.getPropertyName (i));

        if (child.getNumChildren() > 0)
            sendChildPropertyChanges (child);
    }
}

} // namespace korvane
