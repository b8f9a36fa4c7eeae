#pragma once

#include "tarnex/engine/QuorrelVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace Tarnex
{

/** The voice JUCE's synthesiser starts, stops and renders: the engine by value, its rendered
    left and right block, and the note and mode information JUCE's interface does not carry.
    Audio thread, except construction; nothing allocates while rendering. */
class SynthVoice final : public juce::SynthesiserVoice
{
public:
    SynthVoice (int index, float* scratch, juce::AudioProcessorValueTreeState& state,
                std::shared_ptr<juce::ValueTree> settings, float rate, korvane::ohm::mppi::TimeUnit& unit,
                korvane::ohm::mppi::TimeUnit& lfoUnit, SynthVoice* const& lastStartedVoice);

    bool canPlaySound (juce::SynthesiserSound* sound) override { return sound != nullptr; }
    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override { voice.startNote (note, velocity); }

    /** The key `releasedNote` went up; a Legato or Duo voice that still sounds another held key
        only lets go of this one. */
    void stopNote (float velocity, bool allowTailOff) override;

    bool isVoiceActive() const override { return voice.isActive(); }
    void pitchWheelMoved (int value) override { voice.pitchWheelMoved (value); }
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int) override {}
    void channelPressureChanged (int) override {}

    /** Two channels get left and right; any other count gets their sum in channel 0. */
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

    /** As renderNextBlock; a stereo sum leaves the +0s of silent sub-blocks to `zeros`, whose
        positions count from startSample. */
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                          Tarnex::Gains::DeferredZeroAdds& zeros);
    using juce::SynthesiserVoice::renderNextBlock;

    void setReleasedNote (int note) noexcept { releasedNote = note; }
    void setKeyboardMode (int mode) noexcept;
    int getKeyboardMode() const noexcept { return keyboardMode; }

    QuorrelVoice& getEngine() noexcept { return voice; }

private:
    QuorrelVoice voice;
    std::array<float, QuorrelVoice::bufferSize> left {}, right {};
    int releasedNote = -1;
    int keyboardMode = QuorrelVoice::poly;
};

} // namespace Tarnex
