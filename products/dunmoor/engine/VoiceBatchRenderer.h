#pragma once

#include "dunmoor/dsp/VoiceFilterLanes.h"
#include "dunmoor/engine/SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace Dunmoor
{

/** Renders the synthesiser's voices for one chunk with their low-pass filters run side by
    side (DSP::VoiceFilterLanes): every voice renders up to its filter, the filters of all
    sounding voices run together, then every voice renders the rest and is added into the
    output, in voice order. The result is bit for bit that of rendering the voices one after
    another; chunks longer than the lanes hold are rendered that way.

    The voices share one scratch memory, so each sounding voice's envelope 1 block is kept
    here between the halves; the filter's input and output travel in the lanes. The voices'
    own state is all the halves share, so rendering them in this order changes nothing.

    Fixed storage (about 125 KB), no allocation; audio thread.
*/
class VoiceBatchRenderer final
{
public:
    static constexpr int maxChunkSize = DSP::VoiceFilterLanes::capacity;
    static constexpr int maxVoicesPerGroup = DSP::VoiceFilterLanes::maxLanes;

    /** Renders [position, position + numSamples) of output (checked by the caller) and calls
        afterVoice (SynthVoice&) once per voice, in order, right after that voice is added and
        while its mono block is the scratch memory's. */
    template <typename AfterVoice>
    void render (const std::vector<SynthVoice*>& voices, juce::AudioBuffer<float>& output,
                 int position, int numSamples, AfterVoice&& afterVoice) noexcept
    {
        if (numSamples > maxChunkSize || output.getNumChannels() <= 0)
        {
            for (auto* voice : voices)
            {
                voice->renderNextBlock (output, position, numSamples);
                afterVoice (*voice);
            }

            return;
        }

        for (size_t first = 0; first < voices.size(); first += maxVoicesPerGroup)
        {
            const auto count = static_cast<int> (std::min (voices.size() - first, static_cast<size_t> (maxVoicesPerGroup)));
            renderSources (voices.data() + first, count, position, numSamples);

            for (int k = 0; k < count; ++k)
            {
                auto& voice = *voices[first + static_cast<size_t> (k)];
                renderOutput (voice, k, output, position, numSamples);
                afterVoice (voice);
            }
        }
    }

private:
    struct Slot
    {
        SynthVoice::ChunkBuffers buffers {};
        DSP::VoiceFilterLanes* lanes = nullptr;   // null: idle, or filtered on its own
        int lane = -1;
        bool sounding = false;
    };

    void renderSources (SynthVoice* const* voices, int count, int position, int numSamples) noexcept;
    void renderOutput (SynthVoice& voice, int slot, juce::AudioBuffer<float>& output, int position, int numSamples) noexcept;

    std::array<DSP::VoiceFilterLanes, 2> lanes;   // one section (12 dB), two sections (24 dB)
    std::array<Slot, maxVoicesPerGroup> slots;
    alignas (16) float envelopes[maxVoicesPerGroup][maxChunkSize] {};
    alignas (16) float monoBlocks[maxVoicesPerGroup][maxChunkSize] {};   // voices filtered on their own
};

} // namespace Dunmoor
