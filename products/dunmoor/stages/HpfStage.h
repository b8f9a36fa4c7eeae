#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/StateVariableFilter.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Dunmoor::Stages
{

/** A voice's high-pass filter: one state-variable filter (12 dB), or two in series (24 dB,
    "HpfMode" on), over the voice's mono block while "HpfState" is on. Cutoff 20..7500 Hz
    ("HpfFrequency", x^4 law), Q 0.707..10 ("HpfResonance"), key tracking
    ("HpfKeyboardTracking", a macro target).
    Audio thread only after construction; nothing allocates.
*/
class HpfStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    /** The state, the tempo unit (not null) and the macro manager must outlive the stage. */
    HpfStage (juce::AudioProcessorValueTreeState& state, float initialSampleRate,
              korvane::ohm::mppi::TimeUnit* unit, korvane::MacroManager& macros);
    ~HpfStage() override;

    void setSampleRate (float newSampleRate) override;

    /** Starts the parameters' modulators and gives both filters the note's key factor.
        Velocity is not used. */
    void startNote (int note, float noteVelocity) override;

    /** The mono block both filters work on in place (the voice's block 2). */
    void setAudioBlock (float* audio) noexcept;

    /** True while "HpfState" is on; polled by the voice each block. */
    bool isOn() const noexcept                   { return stateParameter.getTarget() != 0.0f; }
    /** True while "HpfMode" asks for the second filter. */
    bool hasSecondPass() const noexcept          { return secondPass; }

    /** While on: filter 1 over the block, then filter 2 with the second pass. */
    void process (int numSamples) noexcept;

    /** Clears both filters' states (the voice's reset). */
    void resetFilters() noexcept;

    void setFrequency (float x) noexcept;
    void setResonance (float x) noexcept;
    void setKeyboardTracking (float x) noexcept;

    float getKeyTracking() const noexcept        { return keyTracking; }
    int getNote() const noexcept                 { return note; }

    DSP::StateVariableFilter& getFilter1() noexcept               { return filter1; }
    DSP::StateVariableFilter& getFilter2() noexcept               { return filter2; }
    const DSP::StateVariableFilter& getFilter1() const noexcept   { return filter1; }
    const DSP::StateVariableFilter& getFilter2() const noexcept   { return filter2; }

private:
    korvane::StaticParameter stateParameter;
    korvane::StaticParameter modeParameter;
    korvane::RampedQueueableParameter keyboardTrackingParameter;
    Dunmoor::Xmod::Parameter frequencyParameter;
    Dunmoor::Xmod::Parameter resonanceParameter;
    float keyTracking = 0.0f;
    int note = 0;
    DSP::StateVariableFilter filter1;
    DSP::StateVariableFilter filter2;
    bool secondPass = false;

    JUCE_DECLARE_NON_COPYABLE (HpfStage)
};

} // namespace Dunmoor::Stages
