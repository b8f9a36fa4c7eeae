#pragma once

#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/ProcessorData.h"

/** Tarnex's host state: the "STATE" tree with the current patch (when there is one), the
    parameters ("parameter_data") and a copy of "processor_data", in JUCE's binary XML block.
    Message thread.
*/
namespace Tarnex::PluginState
{

juce::ValueTree build (Tarn_PatchManager& patches, const juce::ValueTree& processorData);

void write (Tarn_PatchManager& patches, const juce::ValueTree& processorData, juce::MemoryBlock& destination);

/** Restores a block written by write: the parameters through the patch manager, then the
    checked "processor_data". A block that does not read as a "STATE" changes nothing and gives
    false; so does any block inside the standalone program, which keeps its own state. */
bool restore (const void* data, int sizeInBytes, Tarn_PatchManager& patches, Tarn_ProcessorData& processorData,
              bool isStandalone);

} // namespace Tarnex::PluginState
