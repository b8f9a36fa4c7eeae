#pragma once

#include "velotone/dsp/LowPassFilter.h"
#include "velotone/dsp/StereoDelay.h"
#include "velotone/engine/EngineParameters.h"
#include "velotone/engine/InstrumentHandOver.h"
#include "velotone/engine/Voice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace velotone
{

/** The audio-thread half of Velotone's engine: two layers, A and B, each playing the
    instrument the loader handed over, through a shared pool of voices, mixed by the layers'
    balance and pan, then filtered, delayed and scaled by the master gain.

    process() and setValue() run on the audio thread: no allocation, no lock, no file work.
    prepare() runs on the message thread while no audio runs. A layer whose instrument is
    replaced fades its voices out; the hand-over learns when they are done. */
class PlaybackEngine final
{
public:
    static constexpr int voiceCount = 64;
    static constexpr int stealReserve = 8; ///< voices kept free for the fade of stolen notes

    explicit PlaybackEngine (InstrumentHandOver& handOver);

    /** Message thread, audio stopped: allocates the buses and the delay, silences every voice
        and takes the layers' present instruments, acknowledging every earlier one. */
    void prepare (double sampleRate, int maximumBlockSize);

    void setValue (EngineParameter parameter, float value) noexcept;

    /** Renders the block into the buffer's first two channels (others are cleared), playing
        the MIDI at its sample positions. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    int getActiveVoiceCount() const noexcept;

    /** True when a block would render silence and change nothing: no voice sounds, the effects
        have rung out, no smoother moves and no newer instrument waits to be taken. */
    bool isResting() const noexcept;

private:
    struct LayerMix
    {
        juce::SmoothedValue<float> monoLeft, monoRight, stereoLeft, stereoRight;
    };

    float value (EngineParameter p) const noexcept { return values[static_cast<std::size_t> (p)]; }
    void beginBlock() noexcept;
    void renderVoices (int from, int to) noexcept;
    void handleMidi (const juce::uint8* data, int size) noexcept;
    void noteOn (int note, int velocity) noexcept;
    void noteOff (int note) noexcept;
    void setSustain (bool down) noexcept;
    Voice& allocateVoice() noexcept;
    void mixLayers (float* left, float* right, int n) noexcept;
    void finishChunk (float* left, float* right, int n, bool voicesWereActive) noexcept;
    double tailSeconds() const noexcept;

    InstrumentHandOver::EngineEnd handOver;
    EngineValues values = defaultEngineValues();
    InstrumentHandOver::Instruments current {};
    std::uint32_t generationInUse = 0;
    std::array<Voice, voiceCount> voices;
    std::array<juce::AudioBuffer<float>, 2> buses;
    std::array<LayerMix, 2> mixes;
    std::array<float, 2> tuneFactors { 1.0f, 1.0f };
    juce::SmoothedValue<float> masterGain;
    LowPassFilter filter;
    StereoDelay delay;
    std::uint64_t noteCounter = 0;
    bool sustainDown = false;
    double sampleRate = 44100.0;
    double idleSeconds = 1.0e9;
};

} // namespace velotone
