#pragma once

#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/stages/MacroStage.h"
#include "dunmoor/stages/MidiMessageMapper.h"
#include "dunmoor/stages/ModulationTargets.h"

#include "core/bindings/LinearRamp.h"
#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"


namespace Dunmoor::Stages
{

/** Turns a voice's performance controls into modulation of its other stages.

    Velocity, aftertouch and the mod wheel each reach their destinations through an amount
    parameter per destination; a change of an amount or of a control computes the
    contribution (amount × curve of the control) and writes it into the receiving stage
    through ModulationTargets, or into the macro stage's per-voice terms. The stage also
    holds the pitch bend: the 20 ms glide of the bend value and the two per-oscillator bend
    factors chosen by "PitchBendDestination". It processes no audio.
*/
class ModulationStage : public Dunmoor::Processing::AudioProcessorBase,
                        private MidiMessageMapper::Receiver
{
public:
    static constexpr float bendGlideSeconds = 0.02f;

    /** The targets and the macro stage belong to the same voice and outlive this stage. */
    ModulationStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros,
                     ModulationTargets& targets, MacroStage& macroStage);
    ~ModulationStage() override = default;

    /** Passes the rate on and restarts the bend glide from 0, marked pending. Rates that are
        not positive numbers are ignored. */
    void setSampleRate (float newSampleRate) override;

    /** Note velocity, 0 to 1. */
    void setVelocity (float newVelocity) override;
    /** Aftertouch, 0 to 1. */
    void setAftertouch (float newAftertouch) override;
    /** Mod wheel, 0 to 1. */
    void setControlWheel (float newControlWheel) override;

    /** Note start: every aftertouch destination with a non-zero amount gets 0. */
    void resetAftertouchDestinations();

    /** The pitch-wheel handler: bend = range × (position / 8192 − 1), handed over for the
        glide. position is the 14-bit wheel value, 0 to 16383. */
    void pitchWheelMoved (int position);

    /** Hands a bend in semitones to the glide (any thread). */
    void handOverBend (float semitones) noexcept;

    /** True while a handed-over bend waits or the glide runs. */
    bool isBendMoving() const noexcept;

    /** One sample of the bend glide; returns the bend output. */
    float advanceBend() noexcept;

    /** numSamples glide steps; returns whether the bend was moving before them. */
    bool advanceBend (int numSamples) noexcept;

    float getBendOutput() const noexcept        { return bendOutput; }
    float getOsc1BendFactor() const noexcept    { return osc1BendFactor; }
    float getOsc2BendFactor() const noexcept    { return osc2BendFactor; }
    int getBendSteps() const noexcept           { return bendGlide.length; }
    float getPitchBendRange() const noexcept    { return pitchBendRange.getTarget(); }

    const MidiMessageMapper& getVelocityMapper() const noexcept     { return velocityMapper; }
    const MidiMessageMapper& getAftertouchMapper() const noexcept   { return aftertouchMapper; }
    const MidiMessageMapper& getControlWheelMapper() const noexcept { return controlWheelMapper; }

private:
    void initialiseParameters();
    void initialiseMidiMessageMappers();
    void resetBendGlide();
    void setBendDestination (float value);

    void mappingAmountChanged (ModulationSource source, const MidiMessageMapper::Route& route, float amount) override;
    void mappingValueApplied (ModulationSource source, const MidiMessageMapper::Route& route, float amount, float x) override;
    void sendContribution (ModulationSource source, const MidiMessageMapper::Route& route, float amount, float value);
    float storedValue (ModulationSource source) const noexcept;

    ModulationTargets& targets;
    MacroStage& macroStage;
    float osc1BendFactor = 0.0f;
    float osc2BendFactor = 0.0f;
    float bendOutput = 0.0f;
    korvane::LinearRamp bendGlide;   // handed-over bends in semitones, one step a sample
    MidiMessageMapper velocityMapper;
    MidiMessageMapper aftertouchMapper;
    MidiMessageMapper controlWheelMapper;
    korvane::RampedQueueableParameter pitchBendRange;
    korvane::StaticParameter pitchBendDestination;

    JUCE_DECLARE_NON_COPYABLE (ModulationStage)
};

} // namespace Dunmoor::Stages
