/*
 * Stores the sequencer's pattern in a patch and restores it, leaving the remaining extra data to
 * the base class.
 */
#include "dunmoor/patches/PatchManager.h"

namespace Dunmoor
{

namespace
{
const juce::Identifier sequencerStateType { "SEQUENCER_STATE" };
}

void PatchManager::writeExtraData (juce::ValueTree& patch, const juce::ValueTree& metadata)
{
    if (patch.isValid() && sequencerState != nullptr && sequencerState->isValid())
        patch.appendChild (sequencerState->createCopy(), nullptr);

    korvane::upb::PatchManager::writeExtraData (patch, metadata);
}

void PatchManager::loadExtraData (const juce::ValueTree& patch)
{
    korvane::upb::PatchManager::loadExtraData (patch);

    const auto saved = patch.getChildWithName (sequencerStateType);

    // Copying into the existing tree, rather than assigning another one, keeps its listeners
    // attached.
    if (saved.isValid() && sequencerState != nullptr && sequencerState->isValid())
        sequencerState->copyPropertiesAndChildrenFrom (saved, nullptr);
}

} // namespace Dunmoor
