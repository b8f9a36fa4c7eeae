/*
 * Packs the plug-in's state into one tree and takes it apart again. write serialises what build
 * assembles from the patch manager and the settings tree. restore reads the block back, hands the
 * whole tree to the patch manager and then the settings child to Tarn_ProcessorData.
 */
#include "tarnex/processor/PluginState.h"

#include "core/files/StateBlob.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex::PluginState
{

juce::ValueTree build (Tarn_PatchManager& patches, const juce::ValueTree& processorData)
{
    juce::ValueTree state (IDs::state);

    // A tree can have only one parent, so the patch is copied before it joins the state.
    if (const auto& current = patches.getCurrentPatch(); current.isValid())
        state.appendChild (current.createCopy(), nullptr);

    auto parameters = patches.getState();

    // A ValueTree keeps the type it was made with, so content under another type is copied into a
    // new tree that has the expected one.
    if (! parameters.hasType (IDs::parameterData))
    {
        juce::ValueTree typed (IDs::parameterData);
        typed.copyPropertiesAndChildrenFrom (parameters, nullptr);
        parameters = typed;
    }

    state.appendChild (parameters, nullptr);
    state.appendChild (processorData.createCopy(), nullptr);
    return state;
}

void write (Tarn_PatchManager& patches, const juce::ValueTree& processorData, juce::MemoryBlock& destination)
{
    korvane::StateBlob::write (build (patches, processorData), destination);
}

bool restore (const void* data, int sizeInBytes, Tarn_PatchManager& patches, Tarn_ProcessorData& processorData,
              bool isStandalone)
{
    const auto state = korvane::StateBlob::read (data, sizeInBytes, IDs::state);

    if (! state.isValid() || isStandalone)
        return false;

    patches.loadPatchFromTree (state);

    if (const auto stored = state.getChildWithName (IDs::processorData); stored.isValid())
        processorData.restore (stored);

    return true;
}

} // namespace Tarnex::PluginState
