#include "dunmoor/engine/VoiceBatchRenderer.h"

#include <cstring>

namespace Dunmoor
{

namespace
{
    void copy (float* to, const float* from, int numSamples) noexcept
    {
        std::memcpy (to, from, sizeof (float) * static_cast<size_t> (numSamples));
    }
}

void VoiceBatchRenderer::renderSources (SynthVoice* const* voices, int count, int position, int numSamples) noexcept
{
    oscillatorLanes.begin (numSamples);
    filterLanes[0].begin (numSamples, 1);
    filterLanes[1].begin (numSamples, 2);

    for (int k = 0; k < count; ++k)
    {
        auto& synthVoice = *voices[k];
        auto& voice = synthVoice.getVoice();
        auto& scratch = voice.getScratch();
        auto& slot = slots[static_cast<size_t> (k)];
        const auto index = static_cast<size_t> (k);

        slot.buffers = synthVoice.buffersFor (position, numSamples);
        slot.oscillatorLane = -1;
        slot.filterLanes = nullptr;
        slot.filterLane = -1;
        slot.sounding = voice.renderModulators (numSamples, slot.buffers.left, slot.buffers.right);

        if (! slot.sounding)
            continue;

        slot.oscillatorLane = voice.getOscillatorStage().planLane (numSamples, oscillatorLanes);
        copy (envelope1Blocks[index].data(), scratch.block (ScratchMemory::envelope1Block), numSamples);

        if (slot.oscillatorLane < 0)
        {
            planFilter (voice, k, numSamples);
        }
        else
        {
            // The filter reads both after the oscillator lanes have run.
            copy (envelope2Blocks[index].data(), scratch.block (ScratchMemory::envelope2Block), numSamples);
            copy (lfoBlocks[index].data(), scratch.block (ScratchMemory::lfoBlock), numSamples);
        }
    }

    oscillatorLanes.run();

    for (int k = 0; k < count; ++k)
    {
        const auto& slot = slots[static_cast<size_t> (k)];

        if (slot.oscillatorLane < 0)
            continue;

        auto& voice = voices[k]->getVoice();
        auto& scratch = voice.getScratch();
        copy (scratch.block (ScratchMemory::envelope2Block), envelope2Blocks[static_cast<size_t> (k)].data(), numSamples);
        copy (scratch.block (ScratchMemory::lfoBlock), lfoBlocks[static_cast<size_t> (k)].data(), numSamples);
        voice.getOscillatorStage().finishLane (oscillatorLanes, slot.oscillatorLane);
        planFilter (voice, k, numSamples);
    }

    filterLanes[0].run();
    filterLanes[1].run();
}

void VoiceBatchRenderer::planFilter (Voice& voice, int k, int numSamples) noexcept
{
    auto& slot = slots[static_cast<size_t> (k)];
    auto& filter = voice.getFilterStage();
    auto& lanes = filterLanes[static_cast<size_t> (filter.getNumSections() - 1)];

    slot.filterLane = filter.planLane (numSamples, lanes);

    if (slot.filterLane >= 0)
    {
        slot.filterLanes = &lanes;
    }
    else
    {
        filter.process (numSamples);
        copy (monoBlocks[static_cast<size_t> (k)].data(), voice.getScratch().block (ScratchMemory::monoBlock), numSamples);
    }
}

void VoiceBatchRenderer::renderOutput (SynthVoice& synthVoice, int k, juce::AudioBuffer<float>& output,
                                       int position, int numSamples) noexcept
{
    auto& voice = synthVoice.getVoice();
    auto& scratch = voice.getScratch();
    const auto& slot = slots[static_cast<size_t> (k)];

    if (slot.sounding)
    {
        // The scratch blocks now hold another voice's signals: this voice's filtered mono
        // block and envelope 1 go back before the rest of its path runs.
        if (slot.filterLanes != nullptr)
            voice.getFilterStage().finishLane (*slot.filterLanes, slot.filterLane);
        else
            copy (scratch.block (ScratchMemory::monoBlock), monoBlocks[static_cast<size_t> (k)].data(), numSamples);

        copy (scratch.block (ScratchMemory::envelope1Block), envelope1Blocks[static_cast<size_t> (k)].data(), numSamples);
        voice.renderOutput (numSamples, slot.buffers.left, slot.buffers.right);
    }

    synthVoice.finishChunk (output, position, numSamples, slot.buffers);
}

} // namespace Dunmoor
