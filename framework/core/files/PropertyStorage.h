#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane
{

/** Gives back the property room that the tree and its descendants do not use.

    A tree's first property reserves room for eight, and only a removal shrinks that room, so a
    tree of many small nodes (a parameter state, a list of slots) holds mostly empty slots.
    Each node that has properties gets one spare property and loses it again, which leaves
    room for what it holds. Nodes without properties, and a node that already has a property
    of the spare's name, are left alone. Build time only (message thread): listeners of the
    tree see the spare come and go, and nothing is recorded for undo.
*/
void trimPropertyStorage (juce::ValueTree tree);

} // namespace korvane
