#pragma once

#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/processing/EffectStage.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/effects/Distortion.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace Dunmoor::Stages
{

/** The global distortion: owns its five bindings and fans their values out to one channel
    processor per output channel.

    Per sub-block process drains the queues and, while the stage is on, renders. While off
    the channels keep their filter states and resume from them.
*/
class DistortionStage final : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
                              public korvane::EffectStage
{
public:
    /** The tempo unit is the cross-modulation unit; it must outlive the stage. */
    DistortionStage (Dunmoor::Parameters& parameterSet, float sampleRate,
                     korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros);
    ~DistortionStage() override;

    /** The stage's and its bindings' rate, then both channel processors for blocks of
        blockSize samples. Not while processing. */
    void prepareToPlay (float sampleRate, int blockSize);

    /** Polls the on/off switch. Audio thread. */
    bool isOn() noexcept { return state.getNextValue() != 0.0f; }

    /** Drains the queues for numSamples, then, while on, renders. Audio thread. */
    void process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Distorts buffer[start .. start + numSamples) with the settings as they stand: channel
        processor 0 on channel 0 and, when there is a second channel, processor 1 on channel 1.
        Audio thread. */
    void render (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept;

    DSP::Distortion& getChannelProcessor (int index) noexcept { return channels[static_cast<size_t> (index & 1)]; }

    /** Bytes of work buffers held by both channel processors (memory accounting). */
    std::size_t getAudioBufferBytes() const noexcept
    {
        return channels[0].getBufferBytes() + channels[1].getBufferBytes();
    }

private:
    void setDrive (float value) noexcept;
    void setTone (float value) noexcept;
    void setType (float value) noexcept;
    void setMix (float value) noexcept;

    std::array<DSP::Distortion, 2> channels;
    korvane::StaticParameter state;
    Dunmoor::Xmod::Parameter drive;
    Dunmoor::Xmod::Parameter tone;
    korvane::StaticParameter type;
    Dunmoor::Xmod::Parameter mix;

    JUCE_DECLARE_NON_COPYABLE (DistortionStage)
};

} // namespace Dunmoor::Stages
