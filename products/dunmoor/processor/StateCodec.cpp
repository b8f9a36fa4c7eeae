/*
 * Ties the general state blob to this product: writing passes the tree on as given, while reading
 * demands the "STATE" root.
 */
#include "dunmoor/processor/StateCodec.h"

#include "core/files/StateBlob.h"
#include "dunmoor/processor/SettingsIds.h"

namespace Dunmoor
{

void StateCodec::write (const juce::ValueTree& state, juce::MemoryBlock& destination)
{
    korvane::StateBlob::write (state, destination);
}

juce::ValueTree StateCodec::read (const void* data, int sizeInBytes)
{
    return korvane::StateBlob::read (data, sizeInBytes, SettingsIds::state);
}

} // namespace Dunmoor
