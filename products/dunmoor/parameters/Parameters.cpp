/*
 * Builds the host parameters group by group, then offers locking, ID lookup and reset over them.
 * During construction the add functions collect parameters in a GroupContents, makeGroup wraps
 * them, and the layout receives the groups in call order. Texts that depend on a sync or slope
 * switch capture this and read the switch from state when they are asked for, so the object must
 * stay at one address and its state must exist before such a text is requested. Lock flags live in
 * the parameters: setParameterLocked writes them and resetParameters respects them.
 */
#include "dunmoor/parameters/Parameters.h"

#include "dunmoor/parameters/FilterTexts.h"
#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/parameters/ParameterLists.h"
#include "dunmoor/parameters/RangeConversions.h"
#include "dunmoor/parameters/SyncTimeTexts.h"
#include "dunmoor/parameters/ValueTexts.h"

#include "core/files/PropertyStorage.h"
#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ModulatorParameters.h"
#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"

#include <cmath>

namespace Dunmoor
{

namespace Ids = ParameterIds;
namespace Lists = ParameterLists;
using namespace RangeConversions;
using korvane::ProcessorParameterBool;
using korvane::ProcessorParameterFloat;
using korvane::ProcessorParameterGroup;
using korvane::ProcessorParameterInt;
using korvane::TimebaseProcessorParameterFloat;

namespace
{
    using FloatToText = ProcessorParameterFloat::ValueToText;
    using TextToFloat = ProcessorParameterFloat::TextToValue;
    using ParameterList = Parameters::ParameterList;
    using Generator = Parameters::Generator;

    // The default category, passed explicitly because the text callbacks come after it in the
    // constructors' argument lists.
    constexpr auto generic = juce::AudioProcessorParameter::genericParameter;

    // Every instance builds the same IDs and names: taken from the process-wide pool, the texts
    // are shared between instances instead of being copied into each.
    juce::String pooled (const juce::String& text)
    {
        // The pool returns one shared string for equal texts, so pooling pays off for IDs and
        // names that repeat, not for one-off texts.
        return juce::StringPool::getGlobalPool().getPooledString (text);
    }

    // Text function pairs of the stateless families.
    struct FloatTexts
    {
        // The two callbacks must be inverses in the same unit, since one shows the value and the
        // other reads what the user typed over it.
        FloatToText toText;
        TextToFloat fromText;
    };

    // Adapts plain functions to the callback types. The int argument of the text callback is
    // dropped, so these texts are not shortened to a requested length.
    FloatTexts texts (juce::String (*toText) (float), float (*fromText) (const juce::String&))
    {
        return { [toText] (float v, int) { return toText (v); }, [fromText] (const juce::String& t) { return fromText (t); } };
    }

    FloatTexts percent()        { return texts (ValueTexts::percentText, ValueTexts::percentValue); }
    // For parameters stored from 0 to 1 whose neutral point is 0.5. A parameter stored from -1 to
    // 1 takes percent() instead, as makePercent does.
    FloatTexts bipolarPercent() { return texts (ValueTexts::bipolarPercentText, ValueTexts::bipolarPercentValue); }
    FloatTexts gain()           { return texts (ValueTexts::gainText, ValueTexts::gainValue); }
    FloatTexts rate()           { return texts (ValueTexts::rateText, ValueTexts::rateValue); }

    // Both callbacks copy the same scale, so shown and typed times agree. The scale differs
    // between envelopes, and between attack and the other stages.
    FloatTexts envelopeTime (float scaleSeconds)
    {
        return { [scaleSeconds] (float v, int) { return ValueTexts::envelopeTimeText (v, scaleSeconds); },
                 [scaleSeconds] (const juce::String& t) { return ValueTexts::envelopeTimeValue (t, scaleSeconds); } };
    }

    // Makes a single parameter outside the modulation generator, so it brings no LFO or envelope
    // companions with it. Use xmod for one that can be modulated.
    std::unique_ptr<juce::RangedAudioParameter> makeFloat (const char* id, const char* name, juce::NormalisableRange<float> range,
                                                           float defaultValue, FloatTexts t)
    {
        return std::make_unique<ProcessorParameterFloat> (pooled (id), pooled (name), std::move (range), defaultValue, juce::String(), generic,
                                                          std::move (t.toText), std::move (t.fromText));
    }

    // Selects the stored range, -1 to 1 or 0 to 1, and does not affect the text functions.
    enum class Polarity { unipolar, bipolar };

    // Dozens of percent parameters with two ranges between them: each range is built once and
    // never destroyed, so the parameters refer to it instead of holding copies.
    ProcessorParameterFloat::SharedRange percentRange (Polarity polarity)
    {
        static const auto* const unipolar = new juce::NormalisableRange<float> (linearRange (0.0f, 1.0f));
        static const auto* const bipolar = new juce::NormalisableRange<float> (linearRange (-1.0f, 1.0f));
        return { polarity == Polarity::bipolar ? *bipolar : *unipolar };
    }

    // Like makeFloat, but with a shared range. One text pair serves both polarities because the
    // sign is already in the value.
    std::unique_ptr<juce::RangedAudioParameter> makePercent (const char* id, const char* name, Polarity polarity, float defaultValue)
    {
        auto t = percent();
        return std::make_unique<ProcessorParameterFloat> (pooled (id), pooled (name), percentRange (polarity), defaultValue, juce::String(), generic,
                                                          std::move (t.toText), std::move (t.fromText));
    }

    // Both limits are included: the voice count, made with 1 and 16, can take either value.
    std::unique_ptr<juce::RangedAudioParameter> makeInteger (const char* id, const char* name, int minimum, int maximum, int defaultValue)
    {
        return std::make_unique<ProcessorParameterInt> (pooled (id), pooled (name), minimum, maximum, defaultValue, juce::String(),
                                                        [] (int v, int) { return ValueTexts::integerText (v); },
                                                        [] (const juce::String& t) { return ValueTexts::integerValue (t); });
    }

    // Typing a choice's name selects it; a typed number still selects by index.
    std::unique_ptr<juce::RangedAudioParameter> makeChoice (const char* id, const char* name, const juce::StringArray& choices, int defaultValue)
    {
        // The callbacks hold a reference to choices, so the list must outlive the parameter. The
        // ParameterLists accessors guarantee that; a temporary array would leave the reference
        // dangling. The highest index is size - 1, so thirteen destinations give 0 to 12.
        return std::make_unique<ProcessorParameterInt> (pooled (id), pooled (name), 0, choices.size() - 1, defaultValue, juce::String(),
                                                        [&choices] (int v, int) { return ValueTexts::choiceText (choices, v); },
                                                        [&choices] (const juce::String& t) { return ValueTexts::choiceValue (choices, t); });
    }

    std::unique_ptr<juce::RangedAudioParameter> makeSwitch (const char* id, const char* name)
    {
        // Starts switched off. The null last argument supplies no reader of its own for typed
        // text, unlike makeSlopeSwitch.
        return std::make_unique<ProcessorParameterBool> (pooled (id), pooled (name), false, juce::String(),
                                                         [] (bool v, int) { return ValueTexts::onOffText (v); },
                                                         nullptr);
    }

    // A switch that names its two positions; typing either name selects that position.
    std::unique_ptr<juce::RangedAudioParameter> makeSlopeSwitch (const char* id, const char* name)
    {
        // Off is 12dB and is the default. The filter texts depend on this sense, because addFilter
        // passes the switch state on as slope24dB.
        return std::make_unique<ProcessorParameterBool> (pooled (id), pooled (name), false, juce::String(),
                                                         [] (bool v, int) { return ValueTexts::switchText (v, "12dB", "24dB"); },
                                                         [] (const juce::String& t) { return ValueTexts::switchValue (t, "12dB", "24dB"); });
    }

    // Makes a modulation destination. The generator returns a list and not one parameter, as the
    // destination comes with companions whose IDs are its own ID plus a suffix; the caller must
    // add the whole list to the group, or the companions would be missing from the state.
    ParameterList xmod (Generator& generator, const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                        float defaultValue, FloatTexts t)
    {
        return generator.createFloatParameter (pooled (id), pooled (name), std::move (range), defaultValue, juce::String(),
                                               std::move (t.toText), std::move (t.fromText));
    }

    // Collects a group's parameters in group order.
    struct GroupContents
    {
        // Takes ownership of one parameter and returns the collector, so that calls can be
        // chained.
        GroupContents& operator<< (std::unique_ptr<juce::RangedAudioParameter> parameter)
        {
            parameters.push_back (std::move (parameter));
            return *this;
        }

        // Accepts what xmod returns and keeps its order, so a destination's companions stay next
        // to it in the group.
        GroupContents& operator<< (ParameterList list)
        {
            for (auto& parameter : list)
                parameters.push_back (std::move (parameter));

            return *this;
        }

        ParameterList parameters;
    };

    // Consumes the collected parameters: contents gives them up to the group and should not be
    // used afterwards. The blank is the separator that JUCE places between group names.
    std::unique_ptr<ProcessorParameterGroup> makeGroup (const char* id, const char* name, GroupContents& contents)
    {
        auto group = std::make_unique<ProcessorParameterGroup> (pooled (id), pooled (name), " ");
        group->addChildren (contents.parameters);
        return group;
    }

    // The endings that mark an ID as belonging to a destination's LFO. isXlfoParameterId relies on
    // this list, so a new kind of LFO companion has to be entered here to be recognised.
    const juce::StringArray& lfoSuffixes()
    {
        static const juce::StringArray suffixes { "LfoRetrigger", "LfoShape", "LfoDepth", "LfoRate",
                                                  "LfoFadeIn", "LfoSnH", "LfoSmooth", "LfoResync" };
        return suffixes;
    }

    // Not in a destination's LFO ID list, but generated with the others and locked with them.
    constexpr const char* retriggerSuffix = "LfoRetrigger";
}

// The layout is created while state is being initialised and already uses timeUnit, so timeUnit
// has to be declared before state in the class: members are initialised in declaration order,
// whatever order is written here.
Parameters::Parameters (korvane::ohm::mppi::TimeUnit* tempoUnit, juce::AudioProcessor& processor, juce::UndoManager* undoManager)
    : timeUnit (tempoUnit),
      state (processor, undoManager, "parameter_data", createParameterLayout (undoManager))
{
    // Hundreds of parameter trees, each holding two properties ("id" and "value").
    korvane::trimPropertyStorage (state.state);
}

// Runs before state is usable. Nothing called from here may look up a parameter directly;
// callbacks that do so may just be stored.
Parameters::Layout Parameters::createParameterLayout (juce::UndoManager* undoManager)
{
    using Shape = korvane::ohm::dsp::Lfo;
    // One generator serves the whole layout, so the modulation destinations share the same time
    // unit and set of LFO shapes.
    Generator generator (timeUnit, { Shape::sine, Shape::triangle, Shape::rampUp, Shape::rampDown,
                                     Shape::square, Shape::unipolarSquare, Shape::brownNoise, Shape::random });
    Layout layout;

    // The call order is the order of the groups in the layout, and with it the order of the
    // parameters in the processor. Moving a call renumbers the parameters behind it for anything
    // that addresses them by index.
    addGlobal (layout, generator);
    addLfo (layout, generator);
    addOsc1 (layout, generator);
    addOsc2 (layout, generator);
    addSub (layout, generator);
    addNoise (layout, generator);
    addOsc1Mod (layout, generator);
    addOsc2Mod (layout, generator);
    addFilter (layout, generator);
    addEnv1 (layout, generator);
    addEnv2 (layout, generator);
    addHpf (layout, generator);
    addDistortion (layout, generator);
    addChorus (layout, generator);
    addDelay (layout, generator);
    addReverb (layout, generator);
    addSequencer (layout, generator);
    addXmod (layout, generator);
    addMacro (layout, generator, undoManager);

    return layout;
}

// Reads the live value, so a text asked for after a switch has changed follows the new setting. An
// unknown ID counts as off, and a non-zero value counts as on.
bool Parameters::isSwitchOn (const char* id) const
{
    const auto* raw = state.getRawParameterValue (id);
    return raw != nullptr && raw->load() != 0.0f;
}

//==============================================================================
void Parameters::addGlobal (Layout& layout, Generator& generator)
{
    // A gain of 10^(-6/20) = 10^-0.3, about 0.501, used as the starting volume.
    const auto minus6dB = std::pow (10.0f, -0.3f);

    GroupContents contents;
    // The stream order is the order inside the group. Entries made with xmod may add several
    // parameters in one step, the others add one.
    contents << xmod (generator, Ids::Volume, "Volume", gainCurveRange (1.0f), minus6dB, gain())
             << xmod (generator, Ids::Porta, "Portamento", linearRange (0.0f, 1.0f), 0.0f,
                      texts (ValueTexts::portamentoText, ValueTexts::portamentoValue))
             << makePercent (Ids::Vintage, "Vintage", Polarity::unipolar, 0.0f)
             << makeChoice (Ids::AftertouchDestination, "Aftertouch Destination", Lists::aftertouchDestinations(), 0)
             << makeChoice (Ids::VelocityDestination, "Velocity Destination", Lists::velocityDestinations(), 0)
             << makePercent (Ids::PitchBendWheel, "Pitch Bend", Polarity::bipolar, 0.0f)
             << makeInteger (Ids::PitchBendRange, "Pitch Bend Range", 2, 48, 2)
             << makeChoice (Ids::PitchBendDestination, "Pitch Bend Destination", Lists::pitchBendDestinations(), 0)
             << makePercent (Ids::ControlWheel, "Modwheel", Polarity::unipolar, 0.0f)
             << makeChoice (Ids::ControlDestination, "Modwheel Destination", Lists::modWheelDestinations(), 0)
             << makeFloat (Ids::UnisonDetune, "Unison Detune Amount", linearRange (0.0f, 1.0f), 0.0f,
                           texts (ValueTexts::detuneText, ValueTexts::detuneValue))
             << makePercent (Ids::PanSpreadType, "Spread", Polarity::unipolar, 0.0f)
             << makeInteger (Ids::Polyphony, "Voices", 1, 16, 8)
             << makeChoice (Ids::KeyboardMode, "Keyboard Mode", Lists::keyboardModes(), 0)
             << makeInteger (Ids::OctaveUpDown, "Key Octave", -2, 2, 0)
             << makeSwitch (Ids::Hold, "Hold");

    auto group = makeGroup ("GlobalGroup", "Global", contents);
    // The amounts follow the main controls, in four runs of 13, 13, 4 and 8 parameters, which
    // makes 38 in total.
    addDestinationAmounts (Lists::aftertouchAmounts(), *group, true);
    addDestinationAmounts (Lists::velocityAmounts(), *group, true);
    // Pitch bend amounts are unipolar, 0 to 1; the wheel parameter itself already runs from -1 to
    // 1.
    addDestinationAmounts (Lists::pitchBendAmounts(), *group, false);
    addDestinationAmounts (Lists::modWheelAmounts(), *group, true);
    // The group is given away here, so whatever belongs in it must have been added before.
    layout.add (std::move (group));
}

// Appends one percentage per list entry, in list order, with a starting value of 0. The order
// comes straight from ParameterLists, so a new amount needs no change here.
void Parameters::addDestinationAmounts (const std::vector<std::pair<const char*, const char*>>& amounts,
                                        ProcessorParameterGroup& group, bool bipolar)
{
    ParameterList parameters;

    for (const auto& [id, name] : amounts)
        parameters.push_back (makePercent (id, name, bipolar ? Polarity::bipolar : Polarity::unipolar, 0.0f));

    group.addChildren (parameters);
}

void Parameters::addLfo (Layout& layout, Generator& generator)
{
    // Speed comes from the generator and delay is built directly, but both take their text from
    // the same LfoSync switch.
    auto speed = generator.createTimebaseParameter (
        pooled (Ids::LfoSpeed), pooled ("LFO Speed"), invertedLogRange (0.03125f, 16.0f), 0.333333f, juce::String(),
        [this] (float v, int) { return SyncTimeTexts::lfoRateText (v, isSwitchOn (Ids::LfoSync)); },
        [this] (const juce::String& t) { return SyncTimeTexts::lfoRateValue (t, isSwitchOn (Ids::LfoSync)); });

    // The default of 0.1 is also the lower limit, so the delay starts at its shortest setting.
    auto delay = std::make_unique<TimebaseProcessorParameterFloat> (
        pooled (Ids::LfoDelay), pooled ("LFO Delay"), logRange (0.1f, 16.0f), 0.1f, juce::String(), generic,
        [this] (float v, int) { return SyncTimeTexts::lfoDelayText (v, isSwitchOn (Ids::LfoSync)); },
        [this] (const juce::String& t) { return SyncTimeTexts::lfoDelayValue (t, isSwitchOn (Ids::LfoSync)); });

    GroupContents contents;
    contents << std::move (speed)
             << std::move (delay)
             << makeSwitch (Ids::LfoSync, "LFO Sync")
             << makeChoice (Ids::LfoShapes, "LFO Shape", Lists::lfoShapes(), 0)
             << makeSwitch (Ids::LfoRetrig, "LFO Retrigger");
    // LfoSync is added after the two parameters whose texts depend on it. That is harmless because
    // the lookup happens by ID when a text is needed, not while the group is built.
    layout.add (makeGroup ("LfoGroup", "LFO", contents));
}

void Parameters::addOsc1 (Layout& layout, Generator& generator)
{
    // The balance between both oscillators is kept in this group, so code that walks the Osc 2
    // group will not meet it.
    GroupContents contents;
    contents << xmod (generator, Ids::OscsMixerLevel, "Osc 1/2 Mix", linearRange (0.0f, 1.0f), 0.0f,
                      texts (ValueTexts::mixText, ValueTexts::mixValue))
             << makeChoice (Ids::Osc1Waveform, "Osc 1 Waveform", Lists::oscillatorWaveforms(), 0);
    layout.add (makeGroup ("Osc1Group", "Osc 1", contents));
}

void Parameters::addOsc2 (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // Detune covers 50 cents either way and semitone 12 steps either way. Both use a linear range,
    // so 0 lies exactly in the middle.
    contents << xmod (generator, Ids::Osc2Detune, "Osc 2 Detune", linearRange (-50.0f, 50.0f), 0.0f,
                      texts (ValueTexts::centsText, ValueTexts::centsValue))
             << xmod (generator, Ids::Osc2Semitone, "Osc 2 Semitone", linearRange (-12.0f, 12.0f), 0.0f,
                      texts (ValueTexts::semitonesText, ValueTexts::semitonesValue))
             << makeChoice (Ids::Osc2Range, "Osc 2 Range", Lists::osc2Ranges(), 1)
             << makeChoice (Ids::Osc2Waveform, "Osc 2 Waveform", Lists::oscillatorWaveforms(), 0)
             << makeSwitch (Ids::Osc2Sync, "Osc 2 Sync");
    layout.add (makeGroup ("Osc2Group", "Osc 2", contents));
}

void Parameters::addSub (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // The level follows a gain curve and starts silent at 0. Sub Fm beside it is a plain linear
    // percentage.
    contents << xmod (generator, Ids::SubLevel, "Sub Level", gainCurveRange (1.0f), 0.0f, gain())
             << makeChoice (Ids::SubOct, "Sub Octave", Lists::subOctaves(), 0)
             << makeChoice (Ids::SubWaveform, "Sub Waveform", Lists::oscillatorWaveforms(), 0)
             << xmod (generator, Ids::SubFm, "Sub Fm", linearRange (0.0f, 1.0f), 0.0f, percent());
    layout.add (makeGroup ("SubGroup", "Sub", contents));
}

void Parameters::addNoise (Layout& layout, Generator& generator)
{
    GroupContents contents;
    contents << xmod (generator, Ids::NoiseLevel, "Noise", linearRange (0.0f, 1.0f), 0.0f, percent());
    layout.add (makeGroup ("NoiseGroup", "Noise", contents));
}

void Parameters::addOsc1Mod (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // The three amounts are stored from 0 to 1 and start at 0.5, which their text pair treats as
    // the centre. A default of 0 would be the negative extreme and not "no modulation".
    contents << xmod (generator, Ids::Osc1ModEnv, "Osc 1 Envelope Mod", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << xmod (generator, Ids::Osc1ModLfo, "Osc 1 LFO Mod", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << xmod (generator, Ids::Osc1ModPwAmount, "Osc 1 PWM Amount", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << makeChoice (Ids::Osc1ModPwSource, "Osc 1 PWM Source", Lists::pulseWidthSources(), 2);
    layout.add (makeGroup ("Osc1ModGroup", "Osc 1 Mod", contents));
}

void Parameters::addOsc2Mod (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // Mirrors addOsc1Mod with the same ranges and defaults; keep the two alike when changing
    // either.
    contents << xmod (generator, Ids::Osc2ModEnv, "Osc 2 Envelope Mod", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << xmod (generator, Ids::Osc2ModLfo, "Osc 2 LFO Mod", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << xmod (generator, Ids::Osc2ModPwAmount, "Osc 2 PWM Amount", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent())
             << makeChoice (Ids::Osc2ModPwSource, "Osc 2 PWM Source", Lists::pulseWidthSources(), 2);
    layout.add (makeGroup ("Osc2ModGroup", "Osc 2 Mod", contents));
}

//==============================================================================
void Parameters::addFilter (Layout& layout, Generator& generator)
{
    // Cutoff and envelope amount change their wording with FilterSlope, so both read the switch in
    // each direction. A typed text is thus interpreted in the mode that is active at that moment.
    FloatTexts cutoff { [this] (float v, int) { return FilterTexts::cutoffText (v, isSwitchOn (Ids::FilterSlope)); },
                        [this] (const juce::String& t) { return FilterTexts::cutoffValue (t, isSwitchOn (Ids::FilterSlope)); } };
    FloatTexts envelopeAmount { [this] (float v, int) { return FilterTexts::envelopeAmountText (v, isSwitchOn (Ids::FilterSlope)); },
                                [this] (const juce::String& t) { return FilterTexts::envelopeAmountValue (t, isSwitchOn (Ids::FilterSlope)); } };

    GroupContents contents;
    contents << makeSlopeSwitch (Ids::FilterSlope, "Filter Cutoff Mode")
             << makePercent (Ids::FilterKeyboardTracking, "Filter Keyboard Tracking", Polarity::unipolar, 0.0f)
             << xmod (generator, Ids::FilterFrequency, "Filter Frequency", linearRange (0.0f, 1.0f), 1.0f, std::move (cutoff))
             << xmod (generator, Ids::FilterResonance, "Filter Resonance", linearRange (0.0f, 1.0f), 0.0f, percent())
             << xmod (generator, Ids::FilterEnv, "Filter Envelope", linearRange (0.0f, 1.0f), 0.5f, std::move (envelopeAmount))
             << xmod (generator, Ids::FilterLfo, "Filter LFO", linearRange (0.0f, 1.0f), 0.5f, bipolarPercent());
    layout.add (makeGroup ("FilterGroup", "Filter", contents));
}

namespace
{
    // Describes what differs between the two envelopes. It is filled by position, and the eight
    // text fields share one type, so two swapped entries would compile without complaint.
    struct EnvelopeNames
    {
        const char* groupId;
        const char* groupName;
        const char* attack;
        const char* decay;
        const char* sustain;
        const char* release;
        const char* velocity;
        // Begins the display names: "Env 1" becomes "Env 1 Attack", "Env 1 Decay" and so on.
        const char* prefix;
        // The scale, in seconds, for the attack time's text.
        float attackScale;
        // Applies to release as well as decay.
        float decayScale;
    };

    // Makes the five stages for either envelope, so that both keep the same order, ranges and
    // defaults. Times and velocity start at 0, while sustain starts at 1 on a gain curve.
    std::unique_ptr<ProcessorParameterGroup> makeEnvelopeGroup (Generator& generator, const EnvelopeNames& e)
    {
        // A juce::String is needed for the joins below, since two C strings cannot be added.
        const juce::String prefix (e.prefix);
        // Copied into each call that takes it, so the four uses do not affect one another.
        const auto unit = linearRange (0.0f, 1.0f);

        GroupContents contents;
        contents << xmod (generator, e.attack, (prefix + " Attack"), unit, 0.0f, envelopeTime (e.attackScale))
                 << xmod (generator, e.decay, (prefix + " Decay"), unit, 0.0f, envelopeTime (e.decayScale))
                 << xmod (generator, e.sustain, (prefix + " Sustain"), gainCurveRange (1.0f), 1.0f, gain())
                 << xmod (generator, e.release, (prefix + " Release"), unit, 0.0f, envelopeTime (e.decayScale))
                 << xmod (generator, e.velocity, (prefix + " Velocity"), unit, 0.0f, percent());
        return makeGroup (e.groupId, e.groupName, contents);
    }
}

void Parameters::addEnv1 (Layout& layout, Generator& generator)
{
    // The last two numbers are the attack scale and the scale shared by decay and release: 6 and
    // 9.1 seconds here, against 6.5 and 12.5 for the second envelope.
    layout.add (makeEnvelopeGroup (generator, { "Env1Group", "Envelope 1", Ids::Env1Attack, Ids::Env1Decay, Ids::Env1Sustain,
                                                Ids::Env1Release, Ids::Env1Velocity, "Env 1", 6.0f, 9.1f }));
}

void Parameters::addEnv2 (Layout& layout, Generator& generator)
{
    layout.add (makeEnvelopeGroup (generator, { "Env2Group", "Envelope 2", Ids::Env2Attack, Ids::Env2Decay, Ids::Env2Sustain,
                                                Ids::Env2Release, Ids::Env2Velocity, "Env 2", 6.5f, 12.5f }));
}

void Parameters::addHpf (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // The high-pass frequency text is stateless. Unlike the low-pass cutoff it does not consult
    // the slope switch, so changing HpfMode leaves the shown frequency as it was.
    contents << makeSwitch (Ids::HpfState, "HPF State")
             << xmod (generator, Ids::HpfFrequency, "HPF Frequency", linearRange (0.0f, 1.0f), 0.0f,
                      texts (ValueTexts::highPassText, ValueTexts::highPassValue))
             << xmod (generator, Ids::HpfResonance, "HPF Resonance", linearRange (0.0f, 1.0f), 0.0f, percent())
             << makeSlopeSwitch (Ids::HpfMode, "HPF Mode")
             << makePercent (Ids::HpfKeyboardTracking, "HPF Keyboard Tracking", Polarity::unipolar, 0.0f);
    layout.add (makeGroup ("HpfGroup", "HPF", contents));
}

//==============================================================================
void Parameters::addDistortion (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // Tone starts in the middle at 0.5 and is shown as a plain percentage, whereas drive and mix
    // start at 0.
    contents << makeSwitch (Ids::DistortionState, "Distortion State")
             << xmod (generator, Ids::DistortionDrive, "Distortion Drive", linearRange (0.0f, 1.0f), 0.0f, percent())
             << makeChoice (Ids::DistortionType, "Distortion Type", Lists::distortionTypes(), 0)
             << xmod (generator, Ids::DistortionTone, "Distortion Tone", linearRange (0.0f, 1.0f), 0.5f, percent())
             << xmod (generator, Ids::DistortionMix, "Distortion Mix", linearRange (0.0f, 1.0f), 0.0f, percent());
    layout.add (makeGroup ("DistoGroup", "Distortion", contents));
}

void Parameters::addChorus (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // Chorus Mode is an integer from 1 to 4 and has no list of names. The rate is stored from 0.1
    // to 3 on a linear range, so its default of 1 is not the knob's midpoint.
    contents << makeSwitch (Ids::ChorusState, "Chorus State")
             << xmod (generator, Ids::ChorusDepth, "Chorus Depth", linearRange (0.0f, 1.0f), 0.0f, percent())
             << makeInteger (Ids::ChorusMode, "Chorus Mode", 1, 4, 1)
             << xmod (generator, Ids::ChorusRate, "Chorus Rate", linearRange (0.1f, 3.0f), 1.0f, rate())
             << xmod (generator, Ids::ChorusMix, "Chorus Mix", linearRange (0.0f, 1.0f), 0.0f, percent());
    layout.add (makeGroup ("ChorusGroup", "Chorus", contents));
}

void Parameters::addDelay (Layout& layout, Generator& generator)
{
    // Builds the left and right times alike, so they cannot drift apart in range or text. The
    // stored callbacks capture the Parameters object and not this local lambda, which is gone when
    // the function returns.
    const auto delayTime = [this] (const char* id, const char* name)
    {
        return std::make_unique<TimebaseProcessorParameterFloat> (
            pooled (id), pooled (name), logRange (0.125f, 4.0f), 0.125f, juce::String(), generic,
            [this] (float v, int) { return SyncTimeTexts::delayTimeText (v, isSwitchOn (Ids::DelaySync)); },
            [this] (const juce::String& t) { return SyncTimeTexts::delayTimeValue (t, isSwitchOn (Ids::DelaySync)); });
    };

    GroupContents contents;
    // The delay is switched off by default although its level starts at 1, so turning the switch
    // on gives the full level at once.
    contents << makeSwitch (Ids::DelayState, "Delay State")
             << delayTime (Ids::DelayTimeLeft, "Delay Time Left")
             << delayTime (Ids::DelayTimeRight, "Delay Time Right")
             << makeSwitch (Ids::DelaySync, "Delay Sync")
             << makeSwitch (Ids::DelayCrossfeed, "Delay Crossfeed")
             << makePercent (Ids::DelayLink, "Delay Link", Polarity::unipolar, 0.0f)
             << xmod (generator, Ids::DelayFeedback, "Delay Feedback", linearRange (0.0f, 1.0f), 0.0f, percent())
             << xmod (generator, Ids::DelayAmount, "Delay Level", gainCurveRange (1.0f), 1.0f, gain());
    layout.add (makeGroup ("DelayGroup", "Delay", contents));
}

void Parameters::addReverb (Layout& layout, Generator& generator)
{
    GroupContents contents;
    // Predelay and size are made without the generator and cannot be modulated through it; the
    // remaining knobs of the group can.
    contents << makeSwitch (Ids::ReverbState, "Reverb State")
             << makeFloat (Ids::ReverbPredelay, "Reverb Pre Delay", linearRange (0.0f, 1.0f), 0.0f,
                           texts (ValueTexts::secondsText, ValueTexts::secondsValue))
             << makePercent (Ids::ReverbSize, "Reverb Size", Polarity::unipolar, 0.0f)
             << xmod (generator, Ids::ReverbDecay, "Reverb Decay", linearRange (0.0f, 1.0f), 0.0f, percent())
             << xmod (generator, Ids::ReverbModFreq, "Reverb Mod Frequency", linearRange (0.5f, 5.0f), 1.0f, rate())
             << xmod (generator, Ids::ReverbModDepth, "Reverb Mod Depth", linearRange (0.0f, 1.0f), 0.0f, percent())
             << xmod (generator, Ids::ReverbDamping, "Reverb Filter", linearRange (-1.0f, 1.0f), 0.0f, percent())
             << xmod (generator, Ids::ReverbMix, "Reverb Level", gainCurveRange (1.0f), 1.0f, gain());
    layout.add (makeGroup ("ReverbGroup", "Reverb", contents));
}

//==============================================================================
void Parameters::addSequencer (Layout& layout, Generator&)
{
    // Stored from 0 to 4 and worded as an offset, so it needs a text pair that makeInteger does
    // not offer. The default 2 is the middle of the range.
    auto octave = std::make_unique<ProcessorParameterInt> (pooled (Ids::SeqOctave), pooled ("Sequencer Octave"), 0, 4, 2, juce::String(),
                                                           [] (int v, int) { return ValueTexts::octaveOffsetText (v); },
                                                           [] (const juce::String& t) { return ValueTexts::octaveOffsetValue (t); });

    GroupContents contents;
    // Defaults are list indexes: 1 is "Off" for the mode, 6 is "1/4" for the rate and 1 is "Key"
    // for the key state. Inserting an entry into one of those lists would shift them.
    contents << makeChoice (Ids::SequencerArpSeqMode, "Arpeggiator/Sequencer On", Lists::arpSeqModes(), 1)
             << makeChoice (Ids::SeqRate, "Sequencer Rate", Lists::sequencerRateNames(), 6)
             << makePercent (Ids::SeqSwing, "Sequencer Swing", Polarity::unipolar, 0.0f)
             << std::move (octave)
             << makeChoice (Ids::SeqPlayModeSeq, "Sequencer Play Mode", Lists::sequencerPlayModes(), 0)
             << makeChoice (Ids::SeqPlayModeArp, "Arpeggiator Play Mode", Lists::arpeggiatorPlayModes(), 0)
             << makeChoice (Ids::SeqPlayState, "Sequencer Key State", Lists::sequencerKeyStates(), 1)
             << makeSwitch (Ids::SeqRecord, "Sequencer Record")
             // A name of its own, so that a host never lists two parameters called "Sequencer Swing".
             << makePercent (Ids::SeqAccentStrength, "Sequencer Accent Strength", Polarity::unipolar, 1.0f)
             << makePercent (Ids::SeqArpProbability, "Arpeggiator Probability", Polarity::unipolar, 1.0f);
    layout.add (makeGroup ("SequencerGroup", "Sequencer", contents));
}

void Parameters::addXmod (Layout& layout, Generator&)
{
    // Holds a single switch. The generator is not needed, as in addSequencer and addMacro.
    GroupContents contents;
    contents << makeSwitch (Ids::XmodSync, "XMod Sync");
    layout.add (makeGroup ("XModGroup", "XMod Global", contents));
}

void Parameters::addMacro (Layout& layout, Generator&, juce::UndoManager* undoManager)
{
    // Macros receive the same undo manager that the state was given. The pointer is captured as it
    // stands, so it may be null if the caller passed null.
    const auto macro = [undoManager] (const char* id, const char* name)
    {
        return std::make_unique<korvane::MacroProcessorParameter> (
            pooled (id), pooled (name), linearRange (0.0f, 1.0f), 0, undoManager, juce::String(), generic,
            [] (float v, int) { return ValueTexts::percentText (v); },
            [] (const juce::String& t) { return ValueTexts::percentValue (t); });
    };

    GroupContents contents;
    contents << macro (Ids::macro1, "Macro 1")
             << macro (Ids::macro2, "Macro 2");
    layout.add (makeGroup ("MacroGroup", "Macro", contents));
}

//==============================================================================
void Parameters::setParameterLocked (const juce::String& id, bool locked)
{
    auto* parameter = state.getParameter (id);

    if (parameter == nullptr)
        return;

    // Tolerates a parameter without a lock flag by skipping it. The flag is atomic, so it can be
    // read on another thread while it is written here.
    const auto lockOne = [locked] (juce::RangedAudioParameter* p)
    {
        if (auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (p))
            base->locked.store (locked);
    };

    lockOne (parameter);

    // A parameter that is not a modulation destination has no companions, and the work ends with
    // its own flag.
    if (auto* destination = dynamic_cast<Dunmoor::XModProcessorParameterBase*> (parameter))
    {
        // The list holds pointers to the two ID arrays, which avoids copying them. IDs without a
        // parameter in the state are passed over.
        for (const auto* ids : { &destination->getLfoIds(), &destination->getAdsrIds() })
            for (const auto& subId : *ids)
                if (auto* sub = state.getParameter (subId))
                    lockOne (sub);

        // The retrigger switch is reached by building its ID: "FilterFrequency" leads to
        // "FilterFrequencyLfoRetrigger".
        if (auto* retrigger = state.getParameter (destination->getDestinationId() + retriggerSuffix))
            lockOne (retrigger);
    }
}

// Maps a lock key to the main parameters of its section. Companions are not listed because
// setParameterLocked finds them from the destination. A parameter added to one of these sections
// must be entered here too, or the section's lock will miss it.
juce::StringArray Parameters::getLockGroupIds (const juce::String& lockKey)
{
    if (lockKey == "hpfLock")
        return { Ids::HpfState, Ids::HpfFrequency, Ids::HpfMode, Ids::HpfResonance, Ids::HpfKeyboardTracking };

    if (lockKey == "distortionLock")
        return { Ids::DistortionState, Ids::DistortionDrive, Ids::DistortionType, Ids::DistortionTone, Ids::DistortionMix };

    if (lockKey == "chorusLock")
        return { Ids::ChorusState, Ids::ChorusDepth, Ids::ChorusMode, Ids::ChorusRate, Ids::ChorusMix };

    if (lockKey == "delayLock")
        return { Ids::DelayState, Ids::DelaySync, Ids::DelayLink, Ids::DelayCrossfeed,
                 Ids::DelayTimeLeft, Ids::DelayTimeRight, Ids::DelayFeedback, Ids::DelayAmount };

    if (lockKey == "reverbLock")
        return { Ids::ReverbState, Ids::ReverbPredelay, Ids::ReverbSize, Ids::ReverbDecay,
                 Ids::ReverbModFreq, Ids::ReverbModDepth, Ids::ReverbDamping, Ids::ReverbMix };

    if (lockKey == "pitchBendRangeLock")
        return { Ids::PitchBendRange };

    if (lockKey == "seqLock")
        return getSequencerLockIds();

    // An unknown key yields an empty list, so setLockGroupLocked then does nothing.
    return {};
}

// Applies one state to a whole section. Unlocking the sequencer does not bring back a recording
// that the lock ended.
void Parameters::setLockGroupLocked (const juce::String& lockKey, bool locked)
{
    // A locked sequencer must not stay recording: end it while the switch still takes values.
    if (lockKey == "seqLock" && locked)
        if (auto* record = state.getParameter (Ids::SeqRecord))
            record->setValueNotifyingHost (0.0f);

    for (const auto& id : getLockGroupIds (lockKey))
        setParameterLocked (id, locked);
}

// Tells whether an ID belongs to a destination's LFO in two steps, first by its ending and then by
// checking what precedes it. "FilterFrequencyLfoRate" loses its last 7 characters and leaves
// "FilterFrequency", which is a modulation destination, so the answer is true. The ending alone
// would not do, because an unrelated ID could end the same way.
bool Parameters::isXlfoParameterId (const juce::String& id) const
{
    for (const auto& suffix : lfoSuffixes())
    {
        // An ID made of nothing but the suffix would leave no destination to look up.
        if (! id.endsWith (suffix) || id.length() == suffix.length())
            continue;

        const auto destinationId = id.dropLastCharacters (suffix.length());

        // For an unknown ID the cast receives a null pointer and yields null, so no separate check
        // is needed.
        if (dynamic_cast<korvane::XModProcessorParameterBase*> (state.getParameter (destinationId)) != nullptr)
            return true;
    }

    return false;
}

namespace
{
    // Builds a new array on each call and keeps the list order, so a destination's index also
    // finds its amount ID.
    juce::StringArray idsOf (const Lists::AmountList& amounts)
    {
        juce::StringArray ids;

        for (const auto& entry : amounts)
            ids.add (entry.first);

        return ids;
    }
}

// Index 2 gives VelDestAmountLfoRate, matching "LFO Rate" at index 2 of velocityDestinations().
juce::StringArray Parameters::getVelocityAmountIds()     { return idsOf (Lists::velocityAmounts()); }
juce::StringArray Parameters::getAftertouchAmountIds()   { return idsOf (Lists::aftertouchAmounts()); }
// The indexes belong to modWheelDestinations() and cannot be exchanged with those of the two lists
// above.
juce::StringArray Parameters::getControlWheelAmountIds() { return idsOf (Lists::modWheelAmounts()); }

// Returns seven IDs, the destination first and then its envelope settings, such as
// "FilterFrequencyEnvAttack". The names are just joined: whether such parameters exist is not
// checked, and LFO companions are not included.
juce::StringArray Parameters::getSliderParameterIds (const juce::String& destinationId)
{
    juce::StringArray ids { destinationId };

    for (const auto* suffix : { "EnvVelo", "EnvAttack", "EnvDecay", "EnvSusLvl", "EnvSusTime", "EnvRelease" })
        ids.add (destinationId + suffix);

    return ids;
}

// Names the ten parameters that addSequencer creates. A new one there has to be added here as
// well, otherwise it stays changeable while the sequencer is locked.
juce::StringArray Parameters::getSequencerLockIds()
{
    return { Ids::SequencerArpSeqMode, Ids::SeqRate, Ids::SeqSwing, Ids::SeqOctave, Ids::SeqPlayModeSeq,
             Ids::SeqPlayModeArp, Ids::SeqPlayState, Ids::SeqRecord, Ids::SeqAccentStrength, Ids::SeqArpProbability };
}

// Returns the modulation settings to their defaults and leaves the other parameters as they are.
void Parameters::resetModulatorParameters()
{
    resetParameters (true);
}

void Parameters::resetAllParameters()
{
    resetParameters (false);
}

// Walks the children of the state tree and finds each one's parameter by ID. Locked parameters are
// passed over in both modes, so a full reset also keeps the locked sections.
void Parameters::resetParameters (bool modulatorsOnly)
{
    static const juce::Identifier idProperty ("id");

    for (const auto& child : state.state)
    {
        auto* parameter = state.getParameter (child.getProperty (idProperty).toString());

        // A child that names no current parameter is skipped, not treated as an error.
        if (parameter == nullptr)
            continue;

        // The parameter's type decides what counts as a modulator here, not the ending of its ID.
        if (modulatorsOnly && dynamic_cast<korvane::ModulatorParameterBase*> (parameter) == nullptr)
            continue;

        // A locked parameter keeps its value, so telling anyone it now holds its default would
        // be untrue: leave it alone.
        if (auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (parameter); base != nullptr && base->locked.load())
            continue;

        // Both the default and setValue work on the normalised 0..1 scale, so no range conversion
        // is needed.
        const auto defaultValue = parameter->getDefaultValue();
        parameter->setValue (defaultValue);
        // Setting the value does not by itself tell the host and other listeners; this call does,
        // and it must come second so that they find the new value in place.
        parameter->sendValueChangedMessageToListeners (defaultValue);
    }
}

} // namespace Dunmoor
