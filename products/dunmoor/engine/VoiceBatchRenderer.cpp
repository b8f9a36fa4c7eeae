/*
 * Renders one group of voices by switching between per-voice work and lane runs that process many
 * voices at once. A slot per voice, indexed by its position in the group, carries the decisions
 * from one pass to the next: whether it sounds, and which lane, if any, took each stage. Since the
 * voices overwrite each other's scratch blocks, each pass restores what a voice needs before
 * touching it and saves what a later pass will read. renderSources() must finish for the whole
 * group before renderOutput() is called on its voices, with the same sample count.
 */
#include "dunmoor/engine/VoiceBatchRenderer.h"

#include "core/dsp/FloatLanes.h"

#include <algorithm>

namespace Dunmoor
{

namespace
{
    // Destination comes first. There is no bounds check: render() keeps numSamples within
    // maxChunkSize, the length of the kept blocks.
    void copy (float* to, const float* from, int numSamples) noexcept
    {
        korvane::dsp::copySamples (to, from, numSamples);
    }
}

void VoiceBatchRenderer::renderSources (SynthVoice* const* voices, int count, int numSamples) noexcept
{
    lfoLanes.begin (numSamples);
    oscillatorLanes.begin (numSamples);
    // Index is section count minus one, which is how the planning pass picks between them.
    filterLanes[0].begin (numSamples, 1);
    filterLanes[1].begin (numSamples, 2);

    for (int k = 0; k < count; ++k)
    {
        auto& synthVoice = *voices[k];
        auto& voice = synthVoice.getVoice();
        auto& scratch = voice.getScratch();
        auto& slot = slots[static_cast<size_t> (k)];
        const auto index = static_cast<size_t> (k);

        slot.buffers = synthVoice.chunkBuffers();
        // Slots outlive the chunk, so old lane numbers are cleared even for a silent voice; the
        // mixing loop below tests only oscillatorLane and would otherwise mix a stale lane.
        slot.lfoLane = slot.oscillatorLane = slot.filterLane = -1;
        slot.filterLanes = nullptr;
        slot.sounding = voice.renderEnvelopes (numSamples, slot.buffers.left, slot.buffers.right);

        if (! slot.sounding)
            continue;

        slot.lfoLane = voice.getLFOStage().planLane (numSamples, lfoLanes);
        copy (envelope1Blocks[index].data(), scratch.block (ScratchMemory::envelope1Block), numSamples);
        copy (envelope2Blocks[index].data(), scratch.block (ScratchMemory::envelope2Block), numSamples);

        // A negative lane means the LFO block is already in scratch and must be saved before the
        // next voice overwrites it. Otherwise the block exists only after the lanes run.
        if (slot.lfoLane < 0)
            copy (lfoBlocks[index].data(), scratch.block (ScratchMemory::lfoBlock), numSamples);
    }

    lfoLanes.run();

    for (int k = 0; k < count; ++k)
        if (slots[static_cast<size_t> (k)].sounding)
            renderOscillatorsAndPlanFilter (voices[k]->getVoice(), k, numSamples);

    oscillatorLanes.run();

    for (int k = 0; k < count; ++k)
    {
        const auto& slot = slots[static_cast<size_t> (k)];

        // Negative covers two cases: the voice is silent, or it mixed its own oscillators and was
        // fed to the filter in the previous loop.
        if (slot.oscillatorLane < 0)
            continue;

        auto& voice = voices[k]->getVoice();
        voice.getOscillatorStage().finishLane (oscillatorLanes, slot.oscillatorLane);
        feedFilter (voice, k, numSamples);
    }

    filterLanes[0].run();
    filterLanes[1].run();
}

void VoiceBatchRenderer::renderOscillatorsAndPlanFilter (Voice& voice, int k, int numSamples) noexcept
{
    auto& slot = slots[static_cast<size_t> (k)];
    auto& scratch = voice.getScratch();
    const auto index = static_cast<size_t> (k);

    // The scratch blocks hold the last voice's signals: this voice's go back first.
    copy (scratch.block (ScratchMemory::envelope1Block), envelope1Blocks[index].data(), numSamples);
    copy (scratch.block (ScratchMemory::envelope2Block), envelope2Blocks[index].data(), numSamples);

    if (slot.lfoLane >= 0)
        voice.getLFOStage().finishLane (lfoLanes, slot.lfoLane);
    else
        copy (scratch.block (ScratchMemory::lfoBlock), lfoBlocks[index].data(), numSamples);

    auto& filter = voice.getFilterStage();
    // The filter's section count can differ per voice: one section gives index 0, two give index
    // 1.
    auto& lanes = filterLanes[static_cast<size_t> (filter.getNumSections() - 1)];
    slot.filterLane = filter.planLane (numSamples, lanes);
    slot.filterLanes = slot.filterLane >= 0 ? &lanes : nullptr;

    // Needed when the LFO came from a lane, as lfoBlocks was not filled for this voice in the
    // first loop.
    if (slot.filterLanes == nullptr)
        copy (lfoBlocks[index].data(), scratch.block (ScratchMemory::lfoBlock), numSamples);   // read when filtered alone

    slot.oscillatorLane = voice.getOscillatorStage().planLane (numSamples, oscillatorLanes);

    // The mono block is in scratch now and the next voice will replace it, so it cannot wait for
    // the oscillator lanes.
    if (slot.oscillatorLane < 0)
        feedFilter (voice, k, numSamples);
}

void VoiceBatchRenderer::feedFilter (Voice& voice, int k, int numSamples) noexcept
{
    const auto& slot = slots[static_cast<size_t> (k)];
    auto& scratch = voice.getScratch();
    const auto index = static_cast<size_t> (k);

    if (slot.filterLanes != nullptr)
    {
        voice.getFilterStage().setLaneInput (*slot.filterLanes, slot.filterLane);
        return;
    }

    // When the oscillators ran in lanes, other voices have used the scratch since this one was
    // planned, so both filter inputs are restored.
    copy (scratch.block (ScratchMemory::envelope2Block), envelope2Blocks[index].data(), numSamples);
    copy (scratch.block (ScratchMemory::lfoBlock), lfoBlocks[index].data(), numSamples);
    voice.getFilterStage().process (numSamples);
    // Kept until renderOutput(), because later voices reuse the mono block.
    copy (monoBlocks[index].data(), scratch.block (ScratchMemory::monoBlock), numSamples);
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
    else
    {
        // The voices share the output blocks, so the silence written by renderEnvelopes()
        // may since hold an earlier voice's output.
        std::fill (slot.buffers.left, slot.buffers.left + numSamples, 0.0f);
        std::fill (slot.buffers.right, slot.buffers.right + numSamples, 0.0f);
    }

    // Runs for silent voices too, hence the cleared buffers above.
    synthVoice.finishChunk (output, position, numSamples, slot.buffers);
}

} // namespace Dunmoor
