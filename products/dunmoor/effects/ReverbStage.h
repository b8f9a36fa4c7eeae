#pragma once

#include "core/bindings/RampedParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/processing/EffectStage.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/effects/Reverb.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Dunmoor::Stages
{

/** The last effect of the chain: a modulated feedback-delay-network reverb added to the dry
    signal, with five embedded presets that set its host parameters.

    Every setting is read once per call of process; "Reverb Level" scales only the wet signal
    and ramps linearly across a call when it changes.
*/
class ReverbStage final : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
                        public korvane::EffectStage
{
public:
    static constexpr int numPresets = 5;

    /** The wet buffer's length; longer calls are processed in pieces of this size. */
    static constexpr int wetBufferSize = 4096;

    ReverbStage (Dunmoor::Parameters& parameterSetToUse, float sampleRate,
                 korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros);
    ~ReverbStage() override;

    /** Re-prepares the network for the rate, which also silences it. */
    void setSampleRate (float newSampleRate) override;

    /** Adds the reverb of buffer[start .. start + numSamples) to it. Audio thread. */
    void process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Sets the reverb's host parameters to the stored values of preset 0..4, notifying the
        host. Message thread; other indices are ignored. The preset is read from the embedded
        data each time, so an instance holds no parsed copies of presets that are rarely used. */
    void loadPreset (int index);

    /** Asks the next process call to silence the network (any thread). */
    void requestReset() noexcept { resetRequest.store (true); }

    /** Silences the network at once. Audio thread. */
    void reset() noexcept { network.reset(); }

    /** True when nothing rings in the network: a reset would change nothing. */
    bool isSilent() const noexcept { return network.isSilent(); }

    int getPresetIndex() const noexcept { return presetIndex.load(); }
    const DSP::Reverb& getNetwork() const noexcept { return network; }

    /** Bytes of reverb lines and work buffer held (memory accounting). */
    std::size_t getAudioBufferBytes() const noexcept;

private:
    void addWet (juce::AudioBuffer<float>& buffer, int numChannels, int offset, int n,
                 float startGain, float step) noexcept;

    Dunmoor::Parameters* parameterSet;
    DSP::Reverb network;
    korvane::StaticParameter state;
    korvane::RampedParameter predelay;
    korvane::RampedParameter size;
    Dunmoor::Xmod::Parameter mix;
    Dunmoor::Xmod::Parameter decay;
    Dunmoor::Xmod::Parameter modulationFrequency;
    Dunmoor::Xmod::Parameter modulationDepth;
    Dunmoor::Xmod::Parameter damping;
    juce::AudioBuffer<float> wetBuffer;
    float lastMix = 0.0f;
    std::atomic<bool> resetRequest { false };
    std::atomic<int> presetIndex { 0 };

    JUCE_DECLARE_NON_COPYABLE (ReverbStage)
};

} // namespace Dunmoor::Stages
