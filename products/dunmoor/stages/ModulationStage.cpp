#include "dunmoor/stages/ModulationStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>
#include <initializer_list>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

ModulationStage::ModulationStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros,
                                  ModulationTargets& targetsToUse, MacroStage& macroStageToUse)
    : targets (targetsToUse), macroStage (macroStageToUse)
{
    setValueTreeState (&state);
    setMacroManager (&macros);
    initialiseParameters();
    initialiseMidiMessageMappers();

    // The glide is set up for the construction rate, exactly as a later rate change does.
    resetBendGlide();
}

void ModulationStage::initialiseParameters()
{
    initialiseParameter (pitchBendRange, {}, Ids::PitchBendRange);
    initialiseParameter (pitchBendDestination, [this] (float value) { setBendDestination (value); }, Ids::PitchBendDestination);
}

void ModulationStage::initialiseMidiMessageMappers()
{
    using D = ModulationDestination;
    using S = ModulationSource;
    constexpr auto sq = Curve::square;
    constexpr auto lin = Curve::linear;

    struct Row
    {
        const char* id;
        ModulationDestination destination;
        Curve curve;
    };

    // The mappings are added in table order: a mapper addresses its amounts by that index.
    const auto addRows = [this] (MidiMessageMapper& mapper, ModulationSource source, std::initializer_list<Row> rows)
    {
        for (const auto& row : rows)
            addDestination (mapper, row.id, source, row.destination, row.curve);
    };

    addRows (velocityMapper, S::velocity, {
        { Ids::VelDestAmountFilterFreq,     D::filterFreq,     sq },
        { Ids::VelDestAmountGain,           D::gain,           sq },
        { Ids::VelDestAmountLfoRate,        D::lfoRate,        lin },
        { Ids::VelDestAmountOscsMixerLevel, D::oscsMixerLevel, sq },
        { Ids::VelDestAmountOsc2FineTune,   D::osc2FineTune,   sq },
        { Ids::VelDestAmountSubFm,          D::subFm,          sq },
        { Ids::VelDestAmountNoise,          D::noise,          sq },
        { Ids::VelDestAmountOsc1ModLfo,     D::osc1ModLfo,     sq },
        { Ids::VelDestAmountOsc1ModPwm,     D::osc1ModPwm,     sq },
        { Ids::VelDestAmountOsc2ModLfo,     D::osc2ModLfo,     sq },
        { Ids::VelDestAmountOsc2ModPwm,     D::osc2ModPwm,     sq }
    });
    addMacroDestination (velocityMapper, Ids::VelDestAmountMacro1, S::velocity, 0);
    addMacroDestination (velocityMapper, Ids::VelDestAmountMacro2, S::velocity, 1);

    addRows (aftertouchMapper, S::aftertouch, {
        { Ids::AftDestAmountFilterFreq,     D::filterFreq,     sq },
        { Ids::AftDestAmountGain,           D::gain,           lin },
        { Ids::AftDestAmountLfoRate,        D::lfoRate,        lin },
        { Ids::AftDestAmountOscsMixerLevel, D::oscsMixerLevel, lin },
        { Ids::AftDestAmountOsc2FineTune,   D::osc2FineTune,   lin },
        { Ids::AftDestAmountSubFm,          D::subFm,          lin },
        { Ids::AftDestAmountNoise,          D::noise,          lin },
        { Ids::AftDestAmountOsc1ModLfo,     D::osc1ModLfo,     lin },
        { Ids::AftDestAmountOsc1ModPwm,     D::osc1ModPwm,     lin },
        { Ids::AftDestAmountOsc2ModLfo,     D::osc2ModLfo,     lin },
        { Ids::AftDestAmountOsc2ModPwm,     D::osc2ModPwm,     lin }
    });
    addMacroDestination (aftertouchMapper, Ids::AftDestAmountMacro1, S::aftertouch, 0);
    addMacroDestination (aftertouchMapper, Ids::AftDestAmountMacro2, S::aftertouch, 1);

    addRows (controlWheelMapper, S::controlWheel, {
        { Ids::CtrlDestAmountFilterFreq,     D::filterFreq,     sq },
        { Ids::CtrlDestAmountOscsMixerLevel, D::oscsMixerLevel, lin },
        { Ids::CtrlDestAmountSubFm,          D::subFm,          lin },
        { Ids::CtrlDestAmountNoise,          D::noise,          lin },
        { Ids::CtrlDestAmountOsc1ModLfo,     D::osc1ModLfo,     lin },
        { Ids::CtrlDestAmountOsc1ModPwm,     D::osc1ModPwm,     lin },
        { Ids::CtrlDestAmountOsc2ModLfo,     D::osc2ModLfo,     lin },
        { Ids::CtrlDestAmountOsc2ModPwm,     D::osc2ModPwm,     lin }
    });
}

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

void ModulationStage::addDestination (MidiMessageMapper& mapper, const char* id, ModulationSource source,
                                      ModulationDestination destination, Curve curve)
{
    const auto send = [this, source, destination, curve] (float amount, float value)
    {
        const float shaped = curve == Curve::square ? value * value : value;
        targets.setContribution ({ destination, source, amount, value, amount * shaped });
    };

    const auto index = mapper.size();

    mapper.addMapping (
        id,
        [this, source, send] (float amount) { send (amount, storedValue (source)); },
        [&mapper, index, send] (float x) { send (mapper.getAmount (index), x); });
}

void ModulationStage::addMacroDestination (MidiMessageMapper& mapper, const char* id, ModulationSource source, int macroIndex)
{
    auto& macro = macroStage.getMacro (macroIndex);
    const bool isVelocity = source == ModulationSource::velocity;

    mapper.addMapping (
        id,
        [&macro, isVelocity] (float amount)
        {
            auto& depth = isVelocity ? macro.velocityDepth : macro.aftertouchDepth;

            if (amount != depth)
            {
                depth = amount;
                macro.applyMappings();
            }
        },
        [&macro, isVelocity] (float x)
        {
            (isVelocity ? macro.velocityValue : macro.aftertouchValue) = x;
            macro.applyMappings();
        });
}

void ModulationStage::setVelocity (float newVelocity)
{
    if (! std::isfinite (newVelocity))
        return;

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
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;

    Dunmoor::Processing::AudioProcessorBase::setSampleRate (newSampleRate);
    resetBendGlide();
}

void ModulationStage::resetBendGlide()
{
    bendSampleRate = getSampleRate();
    bendTime = bendGlideSeconds;
    bendSteps = static_cast<int> (std::floor (bendSampleRate * bendTime));
    bendCurrent = 0.0f;
    bendTarget = 0.0f;
    bendInput.exchange (0.0f);
    bendCountdown = 0;
    bendPending.exchange (true);
}

void ModulationStage::pitchWheelMoved (int position)
{
    const auto wheel = static_cast<float> (juce::jlimit (0, 16383, position));

    // The range is a whole number of semitones; its target is what the user set.
    handOverBend (pitchBendRange.getTarget() * (wheel / 8192.0f - 1.0f));
}

void ModulationStage::handOverBend (float semitones) noexcept
{
    if (! std::isfinite (semitones))
        return;

    bendInput.exchange (semitones);
    bendPending.exchange (true);
}

bool ModulationStage::isBendMoving() const noexcept
{
    return bendPending.load() || bendCountdown > 0;
}

float ModulationStage::advanceBend() noexcept
{
    if (bendPending.load() && bendPending.exchange (false))
    {
        const float value = bendInput.load();

        if (value != bendTarget)
        {
            bendTarget = value;
            bendCountdown = bendSteps;

            if (bendSteps < 1)
                bendCurrent = value;
            else
                bendStep = (value - bendCurrent) / static_cast<float> (bendSteps);
        }
    }

    float output = bendTarget;

    if (bendCountdown >= 1)
    {
        --bendCountdown;
        output = bendCountdown == 0 ? bendTarget : bendCurrent + bendStep;
    }

    // The glide always stands where it last sounded, so a new target starts from there.
    bendCurrent = output;
    bendOutput = output;
    return output;
}

bool ModulationStage::advanceBend (int numSamples) noexcept
{
    const bool moving = isBendMoving();

    if (moving)
        for (int i = 0; i < numSamples; ++i)
            advanceBend();

    return moving;
}

} // namespace Dunmoor::Stages
