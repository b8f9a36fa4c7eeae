#pragma once

#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/processing/EffectStage.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/effects/Chorus.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace Dunmoor::Stages
{

/** The global chorus: its bindings, a 2x oversampler and the chorus processor, which runs on
    interleaved frames at the doubled rate.

    Preparation: setSampleRate, then prepareOversampling with the host block size. Per
    sub-block process drains the queues and, while the stage is on, renders.
*/
class ChorusStage final : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
                          public korvane::EffectStage
{
public:
    /** The tempo unit is the cross-modulation unit; it must outlive the stage. */
    ChorusStage (Dunmoor::Parameters& parameterSet, float sampleRate,
                 korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros);
    ~ChorusStage() override;

    /** The chorus's rate (filters, taps, depth and rate follow it), then the bindings'. */
    void setSampleRate (float newSampleRate) override;

    /** Builds the oversampler and the interleave buffers for blocks of up to this many
        samples. Not while processing. */
    void prepareOversampling (int maximumBlockSize);

    /** Polls the on/off switch. Audio thread. */
    bool isOn() noexcept { return state.getNextValue() != 0.0f; }

    /** Drains the queues for numSamples, then, while on, renders. Audio thread. */
    void process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Runs the chorus with the settings as they stand over buffer[start .. start + numSamples)
        on its first one or two channels; a mono buffer feeds both inputs and keeps the right
        output. Longer runs than the prepared block size go in slices. Does nothing before
        prepareOversampling. */
    void render (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept;

    /** The oversampler's delay of the signal in host samples (0 before prepareOversampling);
        the processor adds it to its own latency. */
    float getLatencyInSamples() const noexcept;

    /** Bytes of chorus history and work buffers held, the oversampler's own excepted (memory
        accounting). */
    std::size_t getAudioBufferBytes() const noexcept;

    DSP::ChorusIntReference& getChorus() noexcept { return chorus; }

private:
    void setState (float value) noexcept;
    void setMode (int value) noexcept;
    void setDepth (float value) noexcept;
    void setRate (float value) noexcept;
    void setMix (float value) noexcept;

    DSP::ChorusIntReference chorus;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    korvane::StaticParameter state;
    korvane::StaticParameter mode;
    Dunmoor::Xmod::Parameter depth;
    Dunmoor::Xmod::Parameter rate;
    Dunmoor::Xmod::Parameter mix;
    juce::int64 maximumBlockSize = 0;
    std::vector<float> interleavedInput;
    std::vector<float> interleavedOutput;

    JUCE_DECLARE_NON_COPYABLE (ChorusStage)
};

} // namespace Dunmoor::Stages
