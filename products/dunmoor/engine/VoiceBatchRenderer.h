#pragma once

#include "dunmoor/dsp/LFOLanes.h"
#include "dunmoor/dsp/SawOscillatorLanes.h"
#include "dunmoor/dsp/VoiceFilterLanes.h"
#include "dunmoor/engine/SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace Dunmoor
{

/** Renders the synthesiser's voices for one chunk with their LFOs, oscillators and low-pass
    filters run side by side (DSP::LFOLanes, DSP::SawOscillatorLanes, DSP::VoiceFilterLanes):
    1. every voice runs its parameters and envelopes and hands its LFO to the lanes;
    2. the LFO lanes run; every voice takes its LFO block back, plans its filter (the
       coefficients need only the envelope and LFO), and hands its oscillators to the lanes
       (steady saws) or renders and mixes them itself;
    3. the oscillator lanes run and their voices mix;
    4. the filter lanes run;
    5. every voice renders the rest (high-pass, amplitude, panning) and is added into the
       output, in voice order.
    The result is bit for bit that of rendering the voices one after another: each voice's
    parts run in their usual order on its own state (the filter's coefficients, which share
    nothing with the oscillators, are merely derived earlier), and the sum into the output
    keeps the voice order. Chunks longer than the lanes hold are rendered voice by voice.

    The voices share one scratch memory, so each voice's envelope and LFO blocks are kept
    here between the parts and put back before a part that reads them.

    Fixed storage (about 85 KB, inside the synthesiser), no allocation; audio thread.
*/
class VoiceBatchRenderer final
{
public:
    static constexpr int maxChunkSize = std::min ({ DSP::VoiceFilterLanes::capacity, DSP::SawOscillatorLanes::capacity, DSP::LFOLanes::capacity });
    static constexpr int maxVoicesPerGroup = std::min ({ DSP::VoiceFilterLanes::maxLanes, DSP::SawOscillatorLanes::maxLanes, DSP::LFOLanes::maxLanes });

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
            renderSources (voices.data() + first, count, numSamples);

            for (int k = 0; k < count; ++k)
            {
                auto& voice = *voices[first + static_cast<size_t> (k)];
                renderOutput (voice, k, output, position, numSamples);
                afterVoice (voice);
            }
        }
    }

    /** Bytes of the sample blocks: the lanes' and the ones kept here between the parts. */
    std::size_t getAudioBufferBytes() const noexcept
    {
        return lfoLanes.getBufferBytes() + oscillatorLanes.getBufferBytes() + filterLanes[0].getBufferBytes()
             + filterLanes[1].getBufferBytes() + sizeof (envelope1Blocks) + sizeof (envelope2Blocks)
             + sizeof (lfoBlocks) + sizeof (monoBlocks);
    }

private:
    struct Slot
    {
        SynthVoice::ChunkBuffers buffers {};
        int lfoLane = -1;
        int oscillatorLane = -1;
        DSP::VoiceFilterLanes* filterLanes = nullptr;   // null: filtered on its own
        int filterLane = -1;
        bool sounding = false;
    };

    using Block = std::array<float, static_cast<size_t> (maxChunkSize)>;

    void renderSources (SynthVoice* const* voices, int count, int numSamples) noexcept;
    void renderOscillatorsAndPlanFilter (Voice& voice, int slot, int numSamples) noexcept;
    /** After the voice's mono block is mixed: into its filter lane, or filtered on its own. */
    void feedFilter (Voice& voice, int slot, int numSamples) noexcept;
    void renderOutput (SynthVoice& voice, int slot, juce::AudioBuffer<float>& output, int position, int numSamples) noexcept;

    DSP::LFOLanes lfoLanes;
    DSP::SawOscillatorLanes oscillatorLanes;
    std::array<DSP::VoiceFilterLanes, 2> filterLanes;   // one section (12 dB), two sections (24 dB)
    std::array<Slot, maxVoicesPerGroup> slots;
    alignas (16) std::array<Block, maxVoicesPerGroup> envelope1Blocks {};
    alignas (16) std::array<Block, maxVoicesPerGroup> envelope2Blocks {};
    alignas (16) std::array<Block, maxVoicesPerGroup> lfoBlocks {};
    alignas (16) std::array<Block, maxVoicesPerGroup> monoBlocks {};   // voices filtered on their own
};

} // namespace Dunmoor
