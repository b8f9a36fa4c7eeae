#pragma once

#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/Envelope1.h"
#include "dunmoor/dsp/Envelope2.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Dunmoor::Stages
{

/** A voice's two envelopes and their ten cross-modulated parameters ("Env1Attack" ...
    "Env2Velocity"). Envelope 1 (exponential) is the amplitude envelope, envelope 2 (linear)
    the modulation envelope.

    The voice points each envelope's output at its scratch block (Env 1, Env 2) and calls
    process() once per block, also while it is idle. Audio thread only after construction;
    nothing allocates.
*/
class EnvelopeStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    /** The state, the tempo unit (not null) and the macro manager must outlive the stage. */
    EnvelopeStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* unit,
                   korvane::MacroManager& macros);
    ~EnvelopeStage() override;

    /** Passes the rate to the parameters and both envelopes, which fall idle at level 0. */
    void setSampleRate (float newSampleRate) override;

    /** velocity is twice the note velocity (0 to 2); the note number is not used. Starts the
        parameters' modulators, sets both velocity gains from the squared note velocity and
        starts both attacks from the current levels. */
    void startNote (int note, float noteVelocity) override;

    /** The parameters' modulation envelopes, then both envelopes, go to release. */
    void releaseNote() override;

    /** Writes numSamples values of envelope 1, then of envelope 2, into their outputs. */
    void process (int numSamples) noexcept;

    DSP::Envelope1& getEnvelope1() noexcept               { return envelope1; }
    DSP::Envelope2& getEnvelope2() noexcept               { return envelope2; }
    const DSP::Envelope1& getEnvelope1() const noexcept   { return envelope1; }
    const DSP::Envelope2& getEnvelope2() const noexcept   { return envelope2; }

private:
    void initialiseParameters();

    DSP::Envelope1 envelope1;
    DSP::Envelope2 envelope2;
    Dunmoor::Xmod::Parameter env1Attack, env1Decay, env1Sustain, env1Release, env1Velocity;
    Dunmoor::Xmod::Parameter env2Attack, env2Decay, env2Sustain, env2Release, env2Velocity;

    JUCE_DECLARE_NON_COPYABLE (EnvelopeStage)
};

} // namespace Dunmoor::Stages
