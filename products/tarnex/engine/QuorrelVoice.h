#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "tarnex/dsp/GainRamps.h"
#include "tarnex/dsp/Glide.h"
#include "tarnex/dsp/LinearRamp.h"
#include "tarnex/dsp/LinearSlew.h"
#include "tarnex/framework/bindings/Value.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"
#include "tarnex/stages/KV_ControlStage.h"
#include "tarnex/stages/KV_GeneratorStage.h"
#include "tarnex/stages/KV_MixerStage.h"
#include "tarnex/stages/KV_SampleHoldStage.h"
#include "tarnex/voice/Keyboard.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace Tarnex
{

class SynthVoice;

/** One voice's engine: its keyboard, the generator, mixer (with filter and amplifier),
    control and sample-and-hold stages, the pitch glide and bend, the octave shift and the
    pan. It decides when a note retriggers the envelopes, computes pitch and modulation once
    per sub-block, renders in sub-blocks that end at the control LFO's half-period boundaries,
    pans the mono voice into the scratch area's buffers 0 and 1 and puts itself to sleep when
    it has fallen silent.

    Pitch unit: 1/65536 octave; key n is n x 5461.3335 units. Built on the message thread;
    rendering, notes, the wheel and the setters run on the audio thread and allocate nothing.
    The six voices share one scratch area (16 x 8192 floats) and render one after the other.
*/
class QuorrelVoice final : public Tarnex_XModdedProcessor
{
public:
    static constexpr int bufferSize = 8192;
    static constexpr int numBuffers = 16;
    static constexpr int envelopeBuffer = MixerStage::envelopeBufferIndex, monoBuffer = MixerStage::outputBufferIndex;
    static constexpr float unitsPerKey = 5461.3335f;
    static constexpr int unitsPerBendSemitone = 5461;
    static constexpr float silentStart = MixerStage::denormalGuardFirst, silentMiddle = MixerStage::denormalGuardMiddle;

    enum KeyboardMode : int
    {
        mono = 0,
        legato = 1,
        duo = 2,
        poly = 3
    };

    QuorrelVoice (int index, float* scratch, juce::AudioProcessorValueTreeState& state,
                  std::shared_ptr<juce::ValueTree> settings, float rate, korvane::ohm::mppi::TimeUnit& unit,
                  korvane::ohm::mppi::TimeUnit& lfoUnit, SynthVoice* const& lastStartedVoice);
    ~QuorrelVoice() override;

    void setSampleRate (float rate) override;
    void updateParameters (int numSamples) override;
    void setScratchBuffer (float* scratch) override;
    void startNote (int note, float velocity) override;
    void tempoChanged (float bpm) override;

    /** Renders n samples (any length, in pieces of the scratch buffers) into left and right. */
    void renderVoice (int n, float* left, float* right) noexcept;

    /** As renderVoice into buffers that hold +0 only, which the zeros of a silent sub-block
        leave as they are; true when it wrote nothing but silent sub-blocks' offsets times
        positive gains. */
    bool renderVoiceOverZeros (int n, float* left, float* right) noexcept;

    /** As renderVoice, but adds the samples to what left and right hold. */
    void renderVoiceAdding (int n, float* left, float* right) noexcept;

    /** As renderVoiceAdding, leaving the +0s of silent sub-blocks to `zeros` where it takes
        them; left and right are the sum's position 0. */
    void renderVoiceAdding (int n, float* left, float* right, Tarnex::Gains::DeferredZeroAdds& zeros) noexcept;

    /** One sub-block of `n` samples at `position` of the scratch buffers, inside a render (which
        notes the processing thread); false for a silent one, whose signal is zero but for the
        tiny offsets at its first and middle sample. */
    bool processSubBlock (int position, int n) noexcept;

    /** A key went up: falls back to an older held key or releases the envelopes. */
    void releaseKey (int note) noexcept;

    /** Releases every key and the envelopes (hold off, release all). */
    void releaseVoice() noexcept;

    /** Immediate silence: no keys, inactive, modulator triggers cleared. */
    void reset() noexcept;

    void repressCurrentNote() noexcept;

    /** A further key on the keyboard without a retrigger (Duo); the voice sounds the lowest. */
    void pressKey (int note) noexcept;

    /** One of several held keys goes up without a retrigger (Duo). */
    void letGoOfKey (int note) noexcept;

    /** The voice's keyboard still lists this key. */
    bool holdsKey (int note) const noexcept;
    void onKeyboardEvent (bool retrigger) noexcept;
    void updateKeyboardPitch() noexcept;
    void updatePan() noexcept;
    void setModulatorsAwake (bool wake) noexcept;

    /** The wheel position 0..16383; the bend glides there over 20 ms. */
    void pitchWheelMoved (int value) noexcept;

    void setModeFlags (bool isPoly, bool isLegato) noexcept { polyMode = isPoly; legatoMode = isLegato; }
    void setKeyboardMode (int mode) noexcept;
    void setLegatoNote (bool value) noexcept { legatoNote = value; }
    void setTakenOver() noexcept { takenOver = true; }
    void setVintage (float amount);
    void setDetune (double detuneSemitones) noexcept;
    void setPpcOffset (int units) noexcept;
    void setTuning (const Tuning& tuning);

    /** The processor's "subBlockProcessingSize" k as 2^(k + 3); any thread. */
    void setSubBlockSize (int samples) noexcept { subBlockSize.store (juce::jlimit (1, bufferSize, samples)); }

    void setOwner (SynthVoice* newOwner) noexcept { owner = newOwner; }

    bool isActive() const noexcept            { return active; }
    int getCurrentNote() const noexcept       { return currentNote; }
    int getVoiceIndex() const noexcept        { return voiceIndex; }
    float getGlideTarget() const noexcept     { return glide.getTarget(); }
    float getPitchWord() const noexcept       { return generatorStage.getNotePitch(); }
    float getPan() const noexcept             { return static_cast<float> (panSlew.current); }
    float getPanTarget() const noexcept       { return static_cast<float> (panSlew.target); }
    korvane::ohm::mppi::Keyboard& getKeyboard() noexcept { return keyboard; }
    KV_ControlStage& getControlStage() noexcept { return controlStage; }
    KV_MixerStage& getMixerStage() noexcept     { return mixerStage; }
    KV_GeneratorStage& getGeneratorStage() noexcept { return generatorStage; }

    /** Observes every sub-block's length; tests only ask where the voice cuts its blocks. */
    std::function<void (int)> onSubBlock;

private:
    float* buffer (int index) const noexcept { return scratchArea + index * bufferSize; }
    void updateKeepAlive() noexcept;

    /** updateParameters inside a render, which noted the processing thread. */
    void updateSubBlockParameters (int numSamples);
    bool isLastStarted() const noexcept;
    /** How a render meets its output buffers: add needs the stretch of deferred zeros. */
    enum class Target
    {
        write,
        writeOverZeros,
        add
    };

    /** True when only silent offsets were written or added. */
    bool renderPieces (int n, float* left, float* right, Target target, Tarnex::Gains::DeferredZeroAdds* zeros) noexcept;
    bool renderPiece (int first, int n, float* left, float* right, Target target,
                      Tarnex::Gains::DeferredZeroAdds* zeros) noexcept;

    int voiceIndex;
    float* scratchArea = nullptr;
    SynthVoice* owner = nullptr;
    SynthVoice* const& lastStartedVoice;
    bool takenOver = false;
    bool active = false;
    bool wasAudible = false;
    korvane::ohm::mppi::Keyboard keyboard;
    bool legatoMode = false;
    bool polyMode = true;
    bool lastNotePriority = false;

    VintageMod vintage;
    korvane::Value<float> vintageValue { "Vintage", 0.0f };
    KV_GeneratorStage generatorStage;
    KV_MixerStage mixerStage;
    KV_ControlStage controlStage;
    KV_SampleHoldStage sampleHoldStage;

    Tarn_XModParameter portamento;
    Glide glide;
    korvane::StaticParameter octaveShift;
    float octaveOffset = 0.0f;
    bool pitchDirty = true;
    LinearRamp bendRamp;
    korvane::StaticParameter bendRange;
    Tarn_XModParameter fmShDepthParam;
    float fmShDepth = 0.0f;
    korvane::StaticParameter polyphony, unison;
    korvane::RampedQueueableParameter panSpread;
    korvane::StaticParameter panMode;
    float panPosition = 0.0f;
    KV_LinearSlew panSlew;
    std::uint32_t panSeed = 1;

    bool resetPending = true;
    bool shTrigger = false;
    float shHeld = 0.0f;
    int currentNote = -1;
    bool legatoNote = false;
    bool keepAlive = false;
    bool modulatorTriggersClear = false;
    bool freshStart = true;
    std::atomic<int> subBlockSize { 64 };
};

// Inline: every voice asks every sub-block.
inline void QuorrelVoice::updatePan() noexcept
{
    const double position = std::clamp (panSpread.getTarget() * panPosition, -1.0f, 1.0f);

    // Every sub-block asks. A slew resting on this very value (a zero's sign included) would
    // take the target, start a step and end it again at the next advance: nothing to do.
    const bool resting = ! panSlew.isMoving() && panSlew.current == panSlew.target
                         && std::signbit (panSlew.current) == std::signbit (panSlew.target);

    if (! (resting && position == panSlew.target && std::signbit (position) == std::signbit (panSlew.target)))
        panSlew.setTarget (position);
}

} // namespace Tarnex
