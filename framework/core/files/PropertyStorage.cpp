/*
 * Visits a node before its children; the handle passed by value shares its data, so the caller's
 * own tree is trimmed.
 */
#include "core/files/PropertyStorage.h"

namespace korvane
{

void trimPropertyStorage (juce::ValueTree tree)
{
    static const juce::Identifier spare ("korvaneTrimSpare");

    if (tree.getNumProperties() > 0 && ! tree.hasProperty (spare))
    {
        tree.setProperty (spare, {}, nullptr);
        tree.removeProperty (spare, nullptr);
    }

    for (auto child : tree)
        trimPropertyStorage (child);
}

} // namespace korvane
