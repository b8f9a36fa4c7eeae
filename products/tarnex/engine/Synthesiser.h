#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "tarnex/engine/ControllerHandler.h"
#include "tarnex/engine/KV_Synthesiser_Base.h"
#include "tarnex/framework/bindings/Value.h"
#include "tarnex/framework/dsp/Lfo.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <atomic>
#include <vector>

namespace Tarnex
{

/** Tarnex's synthesiser: the voice manager with its host parameters (keyboard mode,
    polyphony, unison, detune, vintage, vibrato rate, sequencer mode and record), the mod-wheel
    vibrato, the keyboard hold, the note-triggered processors, the controllers and the
    rendering of all six voices.

    The hold value tells its listeners on the message thread; the synthesiser only notes the
    change there and applies a release of the hold at its next block. Built on the message
    thread (voices and processors are added there too); everything else runs on the audio
    thread inside JUCE's block rendering and allocates nothing.
*/
class Synthesiser final : public KV_Synthesiser_Base,
                          public Tarnex_XModdedProcessor,
                          private korvane::Value<int>::Listener
{
public:
    static constexpr int allNotesOff = 123;

    Synthesiser (juce::AudioProcessorValueTreeState& state, korvane::Value<int>& keyboardHold, float rate,
                 korvane::ohm::mppi::TimeUnit& unit, SequencerKeys* sequencer);
    ~Synthesiser() override;

    using KV_Synthesiser_Base::releaseNote;
    using Tarnex_XModdedProcessor::releaseNote;

    void handleMidiEvent (const juce::MidiMessage& message) override;
    void handleController (int channel, int number, int value) override;
    void renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    using KV_Synthesiser_Base::renderVoices;

    /** renderNextBlock over a buffer whose samples the caller set to +0 without marking it
        cleared: the same samples, without the pass that would turn negative zeros positive
        where only silent voices added. */
    void renderNextBlockOverPositiveZeros (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                           int startSample, int numSamples);

    void updateParameters (int numSamples) override;
    void tempoChanged (float bpm) override;
    void setSampleRate (float rate) override;

    void setKeyboardMode (int mode) override;
    void setDetune (float amount) noexcept;

    void releaseAllVoices() noexcept;
    void resetVoices() noexcept;
    void noteOnFromSequencer (int channel, int note, float velocity);
    void noteOffFromSequencer (int channel, int note);

    /** The mod wheel 0..127; any thread. */
    void setModWheel (float value) noexcept;

    void addNoteTriggeredProcessor (Tarnex_XModdedProcessor* processor) { noteTriggered.push_back (processor); }
    void setControllerHandler (ControllerHandler* handler) noexcept { controllerHandler = handler; }
    bool anyKeyDown() const noexcept;

private:
    bool outputHoldsPositiveZeros = false;

    void valueChanged (korvane::Value<int>& value) override;
    void handleKeyboardHoldEvent (const juce::MidiMessage& message);
    void applyPitchLfo (float amount, int numSamples) noexcept;
    void applyPpcRate (float beats) noexcept;

    std::atomic<float> ppcAmount { 0.0f };
    ControllerHandler* controllerHandler = nullptr;
    korvane::ohm::dsp::Lfo ppcLfo;
    korvane::RampedQueueableParameter ppcLfoRate;
    korvane::StaticParameter keyboardModeParam, seqArpModeParam, recordParam, unisonParam;
    Tarn_XModParameter detuneAmount;
    korvane::Value<int>& keyboardHold;
    korvane::RampedQueueableParameter polyphonyParam, vintageParam;
    float detuneHalfSpread = 0.0f;
    float ppcRateBeats = 1.0f;
    std::vector<Tarnex_XModdedProcessor*> noteTriggered;
    std::atomic<bool> modWheelZeroed { false };
    std::atomic<bool> holdChanged { false };
};

} // namespace Tarnex
