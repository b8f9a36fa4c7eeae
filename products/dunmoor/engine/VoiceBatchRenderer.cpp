#include "dunmoor/engine/VoiceBatchRenderer.h"

#include <cstring>

namespace Dunmoor
{

void VoiceBatchRenderer::renderSources (SynthVoice* const* voices, int count, int position, int numSamples) noexcept
{
    lanes[0].begin (numSamples, 1);
    lanes[1].begin (numSamples, 2);
    const auto bytes = sizeof (float) * static_cast<size_t> (numSamples);

    for (int k = 0; k < count; ++k)
    {
        auto& synthVoice = *voices[k];
        auto& voice = synthVoice.getVoice();
        auto& slot = slots[static_cast<size_t> (k)];

        slot.buffers = synthVoice.buffersFor (position, numSamples);
        slot.lanes = nullptr;
        slot.lane = -1;
        slot.sounding = voice.renderSource (numSamples, slot.buffers.left, slot.buffers.right);

        if (! slot.sounding)
            continue;

        auto& filter = voice.getFilterStage();
        auto& target = lanes[static_cast<size_t> (filter.getNumSections() - 1)];
        slot.lane = filter.planLane (numSamples, target);

        auto& scratch = voice.getScratch();

        if (slot.lane >= 0)
        {
            slot.lanes = &target;
        }
        else
        {
            filter.process (numSamples);
            std::memcpy (monoBlocks[k], scratch.block (ScratchMemory::monoBlock), bytes);
        }

        std::memcpy (envelopes[k], scratch.block (ScratchMemory::envelope1Block), bytes);
    }

    lanes[0].run();
    lanes[1].run();
}

void VoiceBatchRenderer::renderOutput (SynthVoice& synthVoice, int k, juce::AudioBuffer<float>& output,
                                       int position, int numSamples) noexcept
{
    auto& voice = synthVoice.getVoice();
    auto& scratch = voice.getScratch();
    const auto& slot = slots[static_cast<size_t> (k)];
    const auto bytes = sizeof (float) * static_cast<size_t> (numSamples);

    if (slot.sounding)
    {
        // The scratch blocks now hold the last voice's signals: this voice's filtered mono
        // block and envelope 1 go back before the rest of its path runs.
        if (slot.lanes != nullptr)
            voice.getFilterStage().finishLane (*slot.lanes, slot.lane);
        else
            std::memcpy (scratch.block (ScratchMemory::monoBlock), monoBlocks[k], bytes);

        std::memcpy (scratch.block (ScratchMemory::envelope1Block), envelopes[k], bytes);
        voice.renderOutput (numSamples, slot.buffers.left, slot.buffers.right);
    }

    synthVoice.finishChunk (output, position, numSamples, slot.buffers);
}

} // namespace Dunmoor
