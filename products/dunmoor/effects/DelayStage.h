#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/processing/EffectStage.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/effects/FeedbackDelay.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Dunmoor::Stages
{

/** The stereo echo of the effect chain: one feedback delay line per channel, times in seconds
    or tempo-synced quarter-note beats, damped feedback that can cross to the other channel, and
    a glide when a time changes.

    The tempo units are the processor's three; the stage reads and follows the second (the
    delay unit), and its cross-modulated parameters take their times from the first.
*/
class DelayStage final : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
                       public korvane::EffectStage
{
public:
    /** The wet buffer's length; longer calls are processed in pieces of this size. */
    static constexpr int wetBufferSize = 4096;

    DelayStage (Dunmoor::Parameters& parameterSetToUse, float sampleRate,
                korvane::ohm::mppi::TimeUnit* tempoUnits, korvane::MacroManager* macros);
    ~DelayStage() override;

    /** Re-places both delay times for the new rate, without glide. */
    void setSampleRate (float newSampleRate) override;

    /** Adds the echoes of buffer[start .. start + numSamples) to it. Audio thread. */
    void process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept override;

    /** Erases the echoes at once; positions and times stay. Audio thread. */
    void clearBuffers() noexcept;

    /** Asks the next process call to erase the echoes (any thread). */
    void requestClear() noexcept { clearRequest.store (true); }

    /** Re-converts synced times with the delay unit's tempo. */
    void tempoChanged (float bpm) override;

    const DSP::FeedbackDelay& getLeftLine() const noexcept  { return leftLine; }
    const DSP::FeedbackDelay& getRightLine() const noexcept { return rightLine; }

    /** Bytes of delay lines and work buffer held (memory accounting). */
    std::size_t getAudioBufferBytes() const noexcept;

private:
    void setSync (float value);
    void setCrossfeed (float value);
    void setTimeLeft (float value);
    void setTimeRight (float value);
    void setFeedback (float value);
    void setLevel (float value);
    void applyTime (DSP::FeedbackDelay& line, float time);
    bool isSynced() const noexcept;

    korvane::ohm::mppi::TimeUnit* tempoUnit;
    DSP::FeedbackDelay leftLine;
    DSP::FeedbackDelay rightLine;
    korvane::StaticParameter state;
    korvane::StaticParameter sync;
    korvane::StaticParameter crossfeed;
    korvane::RampedQueueableParameter timeLeft;
    korvane::RampedQueueableParameter timeRight;
    Dunmoor::Xmod::Parameter feedback;
    Dunmoor::Xmod::Parameter level;
    juce::AudioBuffer<float> wetBuffer;
    float storedLeftTime = 0.0f;
    float storedRightTime = 0.0f;
    std::atomic<bool> clearRequest { false };

    JUCE_DECLARE_NON_COPYABLE (DelayStage)
};

} // namespace Dunmoor::Stages
