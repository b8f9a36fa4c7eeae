/*
 * Turns velocity, aftertouch, control wheel and pitch wheel into modulation for one voice. Three
 * mappers, filled from the tables below, call back into this stage when an amount changes or a
 * control moves; the stage then sends a shaped contribution to the targets or updates a macro's
 * terms. Pitch bend takes a separate path: a wheel position becomes semitones, which a glide
 * smooths as advanceBend() is called. The bend glide starts again from 0 whenever a valid sample
 * rate is set.
 */
#include "dunmoor/stages/ModulationStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

namespace
{
    using D = ModulationDestination;
    using Curve = MidiMessageMapper::Curve;
    using Route = MidiMessageMapper::Route;
    constexpr auto sq = Curve::square;
    constexpr auto lin = Curve::linear;

    struct Row
    {
        const char* id;
        Route route;
    };

    // A route with a macro index of 0 or above is sent to the macro, so its destination and curve
    // are placeholders that are never read.
    constexpr Route macro (int index) { return { D::filterFreq, lin, static_cast<std::int8_t> (index) }; }

    // The mappings are added in table order: a mapper addresses its amounts by that index.
    const Row velocityRows[] {
        { Ids::VelDestAmountFilterFreq,     { D::filterFreq,     sq } },
        { Ids::VelDestAmountGain,           { D::gain,           sq } },
        { Ids::VelDestAmountLfoRate,        { D::lfoRate,        lin } },
        { Ids::VelDestAmountOscsMixerLevel, { D::oscsMixerLevel, sq } },
        { Ids::VelDestAmountOsc2FineTune,   { D::osc2FineTune,   sq } },
        { Ids::VelDestAmountSubFm,          { D::subFm,          sq } },
        { Ids::VelDestAmountNoise,          { D::noise,          sq } },
        { Ids::VelDestAmountOsc1ModLfo,     { D::osc1ModLfo,     sq } },
        { Ids::VelDestAmountOsc1ModPwm,     { D::osc1ModPwm,     sq } },
        { Ids::VelDestAmountOsc2ModLfo,     { D::osc2ModLfo,     sq } },
        { Ids::VelDestAmountOsc2ModPwm,     { D::osc2ModPwm,     sq } },
        { Ids::VelDestAmountMacro1,         macro (0) },
        { Ids::VelDestAmountMacro2,         macro (1) }
    };

    // The curve belongs to the pairing of control and destination: gain is square for velocity but
    // linear here.
    const Row aftertouchRows[] {
        { Ids::AftDestAmountFilterFreq,     { D::filterFreq,     sq } },
        { Ids::AftDestAmountGain,           { D::gain,           lin } },
        { Ids::AftDestAmountLfoRate,        { D::lfoRate,        lin } },
        { Ids::AftDestAmountOscsMixerLevel, { D::oscsMixerLevel, lin } },
        { Ids::AftDestAmountOsc2FineTune,   { D::osc2FineTune,   lin } },
        { Ids::AftDestAmountSubFm,          { D::subFm,          lin } },
        { Ids::AftDestAmountNoise,          { D::noise,          lin } },
        { Ids::AftDestAmountOsc1ModLfo,     { D::osc1ModLfo,     lin } },
        { Ids::AftDestAmountOsc1ModPwm,     { D::osc1ModPwm,     lin } },
        { Ids::AftDestAmountOsc2ModLfo,     { D::osc2ModLfo,     lin } },
        { Ids::AftDestAmountOsc2ModPwm,     { D::osc2ModPwm,     lin } },
        { Ids::AftDestAmountMacro1,         macro (0) },
        { Ids::AftDestAmountMacro2,         macro (1) }
    };

    // This table has no macro rows, and the macro branches below rely on that: they treat a source
    // other than velocity as aftertouch, so a macro row here would overwrite the aftertouch terms.
    const Row controlWheelRows[] {
        { Ids::CtrlDestAmountFilterFreq,     { D::filterFreq,     sq } },
        { Ids::CtrlDestAmountOscsMixerLevel, { D::oscsMixerLevel, lin } },
        { Ids::CtrlDestAmountSubFm,          { D::subFm,          lin } },
        { Ids::CtrlDestAmountNoise,          { D::noise,          lin } },
        { Ids::CtrlDestAmountOsc1ModLfo,     { D::osc1ModLfo,     lin } },
        { Ids::CtrlDestAmountOsc1ModPwm,     { D::osc1ModPwm,     lin } },
        { Ids::CtrlDestAmountOsc2ModLfo,     { D::osc2ModLfo,     lin } },
        { Ids::CtrlDestAmountOsc2ModPwm,     { D::osc2ModPwm,     lin } }
    };
}

ModulationStage::ModulationStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros,
                                  ModulationTargets& targetsToUse, MacroStage& macroStageToUse)
    : targets (targetsToUse), macroStage (macroStageToUse),
      velocityMapper (*this, *this, ModulationSource::velocity, std::size (velocityRows)),
      aftertouchMapper (*this, *this, ModulationSource::aftertouch, std::size (aftertouchRows)),
      controlWheelMapper (*this, *this, ModulationSource::controlWheel, std::size (controlWheelRows))
{
    // The state and the macro manager have to be in place before the bindings are initialised
    // through them.
    setValueTreeState (&state);
    setMacroManager (&macros);
    initialiseParameters();
    initialiseMidiMessageMappers();

    // The glide is set up for the construction rate, exactly as a later rate change does.
    resetBendGlide();
}

void ModulationStage::initialiseParameters()
{
    // The range needs no callback because pitchWheelMoved() reads it. A new range takes effect at
    // the next wheel message and leaves a held bend as it is.
    initialiseParameter (pitchBendRange, {}, Ids::PitchBendRange);
    initialiseParameter (pitchBendDestination, [this] (float value) { setBendDestination (value); }, Ids::PitchBendDestination);
}

void ModulationStage::initialiseMidiMessageMappers()
{
    for (const auto& row : velocityRows)
        velocityMapper.addMapping (row.id, row.route);

    for (const auto& row : aftertouchRows)
        aftertouchMapper.addMapping (row.id, row.route);

    for (const auto& row : controlWheelRows)
        controlWheelMapper.addMapping (row.id, row.route);
}

// Gives the control's current value when an amount changes between control events, so the
// contribution can be worked out again without waiting for the control to move.
float ModulationStage::storedValue (ModulationSource source) const noexcept
{
    switch (source)
    {
        case ModulationSource::velocity:     return velocity;
        case ModulationSource::aftertouch:   return aftertouch;
        case ModulationSource::controlWheel: return controlWheel;
    }

    return 0.0f;
}

void ModulationStage::sendContribution (ModulationSource source, const MidiMessageMapper::Route& route,
                                        float amount, float value)
{
    // With amount 0.5 and value 0.5, the square curve contributes 0.125 and the linear one 0.25.
    // The unshaped value travels along for receivers that shape it themselves.
    const float shaped = route.curve == Curve::square ? value * value : value;
    targets.setContribution ({ route.destination, source, amount, value, amount * shaped });
}

void ModulationStage::mappingAmountChanged (ModulationSource source, const MidiMessageMapper::Route& route, float amount)
{
    if (route.macroIndex < 0)
    {
        // An amount of 0 sends a contribution of 0 here. That is why the mapper can skip such
        // routes when the control moves: the destination has already been cleared.
        sendContribution (source, route, amount, storedValue (source));
        return;
    }

    auto& macro = macroStage.getMacro (route.macroIndex);
    auto& depth = source == ModulationSource::velocity ? macro.velocityDepth : macro.aftertouchDepth;

    // Applying the mappings touches the bindings mapped to the macro, so a repeated delivery of
    // the same depth is dropped.
    if (amount != depth)
    {
        depth = amount;
        macro.applyMappings();
    }
}

void ModulationStage::mappingValueApplied (ModulationSource source, const MidiMessageMapper::Route& route,
                                           float amount, float x)
{
    if (route.macroIndex < 0)
    {
        sendContribution (source, route, amount, x);
        return;
    }

    // There is no comparison here as there is for the depth: the mappings are applied for every
    // value that arrives, even an unchanged one.
    auto& macro = macroStage.getMacro (route.macroIndex);
    (source == ModulationSource::velocity ? macro.velocityValue : macro.aftertouchValue) = x;
    macro.applyMappings();
}

void ModulationStage::setVelocity (float newVelocity)
{
    // A NaN or infinity would spread through the products into the destinations, so it is dropped
    // and the previous velocity stays in force. The aftertouch and control wheel setters do the
    // same.
    if (! std::isfinite (newVelocity))
        return;

    // The base call comes before the mapper so that storedValue() and the destinations work from
    // the same velocity.
    Dunmoor::Processing::AudioProcessorBase::setVelocity (newVelocity);
    velocityMapper.applyValue (newVelocity);
}

void ModulationStage::setAftertouch (float newAftertouch)
{
    if (! std::isfinite (newAftertouch))
        return;

    Dunmoor::Processing::AudioProcessorBase::setAftertouch (newAftertouch);
    aftertouchMapper.applyValue (newAftertouch);
}

void ModulationStage::setControlWheel (float newControlWheel)
{
    if (! std::isfinite (newControlWheel))
        return;

    Dunmoor::Processing::AudioProcessorBase::setControlWheel (newControlWheel);
    controlWheelMapper.applyValue (newControlWheel);
}

void ModulationStage::resetAftertouchDestinations()
{
    aftertouchMapper.resetDestinations();
}

void ModulationStage::setBendDestination (float value)
{
    // The value is cut to a whole number. Choice 0 bends both oscillators, 1 and 2 one of them,
    // and 3 both in opposite directions: a bend of 2 semitones scaled by the factors gives +2 and
    // -2. Other values leave the factors as they were.
    switch (static_cast<int> (value))
    {
        case 0: osc1BendFactor = 1.0f; osc2BendFactor = 1.0f;  break;
        case 1: osc1BendFactor = 1.0f; osc2BendFactor = 0.0f;  break;
        case 2: osc1BendFactor = 0.0f; osc2BendFactor = 1.0f;  break;
        case 3: osc1BendFactor = 1.0f; osc2BendFactor = -1.0f; break;
        default: break;
    }
}

void ModulationStage::setSampleRate (float newSampleRate)
{
    // The negated comparison also rejects NaN, which a plain test for 0 or less would let through.
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;

    Dunmoor::Processing::AudioProcessorBase::setSampleRate (newSampleRate);
    // This must follow the base call, because the glide takes its rate from getSampleRate(). A
    // held bend goes back to 0 until the wheel is moved again.
    resetBendGlide();
}

void ModulationStage::resetBendGlide()
{
    bendGlide.rampTime = bendGlideSeconds;
    bendGlide.setSampleRate (getSampleRate());
    bendGlide.jumpTo (0.0f);
}

void ModulationStage::pitchWheelMoved (int position)
{
    // The wheel has 14 bits with its centre at 8192, so positions are held within 0 to 16383. With
    // a range of 2 semitones, 0 gives -2, 8192 gives 0 and 12288 gives +1. The top position gives
    // about 1.9998, one step short of the full range.
    const auto wheel = static_cast<float> (juce::jlimit (0, 16383, position));

    // The range is a whole number of semitones; its target is what the user set.
    handOverBend (pitchBendRange.getTarget() * (wheel / 8192.0f - 1.0f));
}

void ModulationStage::handOverBend (float semitones) noexcept
{
    // A bad bend keeps the previous target, since a NaN in the glide would carry on into the
    // samples that follow.
    if (! std::isfinite (semitones))
        return;

    bendGlide.setTarget (semitones);
}

bool ModulationStage::isBendMoving() const noexcept
{
    // Both tests are needed: the flag covers a target that the glide has not picked up yet, and
    // the count covers a ramp already under way.
    return bendGlide.changed.load() || bendGlide.remaining > 0;
}

float ModulationStage::advanceBend() noexcept
{
    // A new target starts from where the glide last sounded.
    bendOutput = bendGlide.getNextValue();
    // The field keeps the last glide value, so it still holds the bend when the glide is at rest
    // and is not being advanced.
    return bendOutput;
}

bool ModulationStage::advanceBend (int numSamples) noexcept
{
    // Read before the loop, so the block in which the glide ends still returns true and the caller
    // can use its final value. From the next block on, a resting glide costs just this check.
    const bool moving = isBendMoving();

    if (moving)
        for (int i = 0; i < numSamples; ++i)
            advanceBend();

    return moving;
}

} // namespace Dunmoor::Stages
