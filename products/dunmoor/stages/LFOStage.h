#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/LFO.h"
#include "dunmoor/dsp/LFOLanes.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include <cstdint>

namespace Dunmoor::DSP
{
class Wavetables;
}

namespace Dunmoor::Stages
{

/** The voice LFO and its five parameters ("LfoSpeed", "LfoDelay", "LfoSync", "LfoShapes",
    "LfoRetrig").

    Two tempo units reach the stage: the cross-modulation unit re-times the speed
    destination's own modulators, and the LFO tempo unit sets the tempo the synced LFO
    period follows. Each unit drives only its own part, so neither overrides the other.

    The voice points the LFO at its LFO block and calls process() (or advanceIdle() while the
    voice is idle) once per block. Audio thread only after construction; nothing allocates.
*/
class LFOStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    /** Both time units must not be null and must outlive the stage, as must the state, the
        macro manager and the tables. */
    LFOStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
              korvane::ohm::mppi::TimeUnit* lfoTimeUnit, korvane::MacroManager& macros, DSP::Wavetables& tables);
    ~LFOStage() override;

    void setSampleRate (float newSampleRate) override;

    /** Starts the speed destination's modulators, restarts the fade-in and, with
        "LfoRetrig" on, the phase. */
    void startNote (int note, float noteVelocity) override;

    /** Cross-modulation tempo: re-times the speed destination's modulators only. */
    void tempoChanged (float bpm) override;

    /** Writes numSamples LFO samples into the LFO's output block and keeps the first as the
        display value. */
    void process (int numSamples) noexcept;

    /** process() for LFOs run side by side: a table waveform goes to a lane of `lanes` (begun
        with numSamples), whose index is returned; after lanes.run(), finishLane() writes the
        block and takes the state back. Otherwise the block is rendered here and -1 returned. */
    int planLane (int numSamples, DSP::LFOLanes& lanes) noexcept;
    void finishLane (const DSP::LFOLanes& lanes, int lane) noexcept;

    /** Keeps the phase moving for numSamples samples without output (idle voice). */
    void advanceIdle (std::int64_t numSamples) noexcept { lfo.advancePhase (numSamples); }

    // Rate modulation from velocity and aftertouch (written by the modulation stage).
    void setVelocityRateAmount (float amount) noexcept   { velocityRateAmount = amount; }
    void setAftertouchRateAmount (float amount) noexcept { aftertouchRateAmount = amount; }
    float getVelocityRateAmount() const noexcept         { return velocityRateAmount; }
    float getAftertouchRateAmount() const noexcept       { return aftertouchRateAmount; }

    /** Stores the contribution as the LFO's velocity rate offset and sets the rate again. */
    void setVelocityRateContribution (float contribution) noexcept;
    /** Stores the contribution as the LFO's aftertouch rate offset and sets the rate again. */
    void setAftertouchRateContribution (float contribution) noexcept;
    float getVelocityRateContribution() const noexcept   { return velocityRateContribution; }
    float getAftertouchRateContribution() const noexcept { return aftertouchRateContribution; }

    /** First LFO sample of the voice's last active block, -1 once the voice is idle. Read by
        the editor on the message thread. */
    float getDisplayValue() const noexcept          { return displayValue.load (std::memory_order_relaxed); }
    void setDisplayValue (float value) noexcept     { displayValue.store (value, std::memory_order_relaxed); }

    bool isRetriggering() const noexcept { return retrigger; }

    DSP::LFO& getLFO() noexcept             { return lfo; }
    const DSP::LFO& getLFO() const noexcept { return lfo; }

private:
    /** Forwards the LFO tempo unit's changes to the LFO alone. */
    struct LfoTempoListener : public korvane::ohm::mppi::TimeUnit::Listener
    {
        explicit LfoTempoListener (LFOStage& s) : stage (s) {}
        void tempoChanged (float bpm) override;
        LFOStage& stage;
    };

    void initialiseParameters();

    DSP::LFO lfo;
    korvane::ohm::mppi::TimeUnit* lfoTempoUnit;
    Dunmoor::Xmod::Parameter speedParameter;
    korvane::RampedQueueableParameter delayParameter;
    korvane::StaticParameter syncParameter;
    korvane::StaticParameter shapeParameter;
    korvane::StaticParameter retriggerParameter;
    bool retrigger = false;
    float velocityRateAmount = 0.0f;
    float velocityRateContribution = 0.0f;
    float aftertouchRateAmount = 0.0f;
    float aftertouchRateContribution = 0.0f;
    std::atomic<float> displayValue { -1.0f };
    LfoTempoListener lfoTempoListener { *this };

    JUCE_DECLARE_NON_COPYABLE (LFOStage)
};

} // namespace Dunmoor::Stages
