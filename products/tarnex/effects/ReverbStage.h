#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "tarnex/effects/EffectStage.h"
#include "tarnex/effects/ReverbNetwork.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace Tarnex
{

/** The global reverb: the eight-line network's wet signal added to the dry signal with a
    ramped mix gain, with five built-in presets for its host parameters.

    Built on the message thread (it parses the presets and sizes the network). process, reset
    and setSampleRate run on the audio thread (setSampleRate from prepare, audio stopped);
    process allocates nothing and takes any sub-block length. loadPreset runs on the message
    thread and touches only host parameters; requestReset may be called from any thread.
    While the reverb is off or its mix is 0 the network is frozen and the signal passes bit
    for bit.
*/
class KV_ReverbStage final : public Tarnex_XModdedProcessor,
                             public Tarnex::EffectStage
{
public:
    /** Wet samples rendered per network call; longer sub-blocks are taken in pieces. */
    static constexpr int wetCapacity = 4096;
    static constexpr float modulationRate = 1.0f;    // Hz
    static constexpr float modulationDepth = 0.3f;   // ms

    KV_ReverbStage (juce::AudioProcessorValueTreeState& state, float sampleRate, korvane::ohm::mppi::TimeUnit& unit);
    ~KV_ReverbStage() override;

    /** Stores the rate, passes it to every binding and prepares the network (cleared). */
    void setSampleRate (float newSampleRate) override;

    void process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Clears the network now and lowers the reset request. */
    void reset() noexcept;

    /** True when nothing rings in the network: a reset would change nothing. */
    bool isSilent() const noexcept { return network.isSilent(); }

    /** Clears the network at the start of the next sub-block. */
    void requestReset() noexcept { resetRequested.store (true); }

    /** Applies built-in preset n (0..4) to the host parameters, notifying the host; any other
        n does nothing. Entries naming no host parameter are skipped. */
    void loadPreset (int n);

    const juce::ValueTree& getPreset (int n) const { return presets[static_cast<size_t> (n)]; }

private:
    korvane::StaticParameter reverbState;
    korvane::RampedQueueableParameter predelay, size;
    Tarn_XModParameter damping, decay, mix;

    float predelayValue = 0.0f, sizeValue = 0.0f, dampingValue = 0.0f, decayValue = 0.0f, mixValue = 0.0f;
    float previousMix = 0.0f;
    std::atomic<bool> resetRequested { false };

    KV_ReverbNetwork network;
    juce::AudioBuffer<float> wet { 2, wetCapacity };
    std::array<juce::ValueTree, 5> presets;
};

} // namespace Tarnex
