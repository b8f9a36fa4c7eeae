#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/dsp/LinearSlew.h"
#include "tarnex/effects/DelayLine.h"
#include "tarnex/effects/EffectStage.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Tarnex
{

/** The stereo delay of the effect chain: one line per channel with tempo-relative times,
    feedback, a wet amount added to the dry signal, and a ping-pong mode in which the lines
    cross-feed (switched by a 20 ms crossfade).

    When the amount falls to 0 the lines run on for 1.5 s so the tail decays, then the stage
    idles and clears its lines piece by piece; a new amount starts it from cleared lines with
    a fade-in. Its read buffers are regions of the voices' shared scratch memory.

    Sizing (construction, setSampleRate) allocates and runs with audio stopped. process,
    reset and the value callbacks run on the audio thread and allocate nothing. A tempo
    change, from whatever thread sets the tempo unit, and requestReset only raise flags that
    the next sub-block acts on.
*/
class KV_DelayStage final : public Tarnex_XModdedProcessor,
                            public Tarnex::EffectStage
{
public:
    static constexpr double maximumDelaySeconds = 4.0;
    static constexpr double crossfadeSeconds = 0.02;
    static constexpr double holdSeconds = 1.5;
    static constexpr int leftReadOffset = 24576;    // floats into the scratch memory
    static constexpr int rightReadOffset = 16384;
    static constexpr int readBufferLength = 8192;

    KV_DelayStage (juce::AudioProcessorValueTreeState& state, float sampleRate, korvane::ohm::mppi::TimeUnit& unit);
    ~KV_DelayStage() override;

    /** Resizes both lines (each due for a full clear), idles the stage and passes the rate on. */
    void setSampleRate (float newSampleRate) override;

    /** Takes the two read buffers from the scratch memory; without it the stage passes the
        signal unchanged. */
    void setScratchBuffer (float* scratch) override;

    void tempoChanged (float bpm) override;

    void process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Cleared lines on the current times, bindings on their targets, stage idle. */
    void reset() noexcept;

    void requestReset() noexcept { resetRequested.store (true); }

    bool isIdle() const noexcept { return silenceCounter >= holdLength; }
    int getHoldLength() const noexcept { return holdLength; }
    const DelayLine& getLine (int channel) const noexcept { return channel == 0 ? left : right; }

private:
    void applyTimeChanges() noexcept;
    double secondsFor (float timeValue) const noexcept;

    korvane::StaticParameter ppMode, delayState;
    Tarn_XModParameter delayAmount, timeL, timeR, feedback;

    DelayLine left, right;
    SwitchCrossfade crossover;
    float* leftRead = nullptr;
    float* rightRead = nullptr;

    float timeValueL = 0.0f, timeValueR = 0.0f;
    bool timeChangedL = true, timeChangedR = true;
    std::atomic<bool> tempoHasChanged { false };
    std::atomic<bool> resetRequested { false };
    int holdLength = 0;
    int silenceCounter = 0;
};

} // namespace Tarnex
