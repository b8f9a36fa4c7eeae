/*
 * Builds the plug-in's complete parameter list as ordered groups. Small factories join an ID, a
 * display name, a range and the text conversions into one parameter. Modulation destinations go
 * through a generator that returns a list instead, and GroupContents flattens both kinds into one
 * sequence. Several text functions keep pointers into the ParameterTextState passed in and read it
 * whenever a text is wanted, so that object has to outlive the parameters. The finished groups are
 * moved into the layout last, in the order they were made.
 */
#include "tarnex/parameters/ParameterLayout.h"

#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterGroup.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "tarnex/framework/xmod/Tarnex_XModProcessorParameterGenerator.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/NumberTexts.h"
#include "tarnex/parameters/RangeCurves.h"

namespace Tarnex
{

namespace
{
    using korvane::ProcessorParameterBool;
    using korvane::ProcessorParameterFloat;
    using korvane::ProcessorParameterGroup;
    using korvane::ProcessorParameterInt;
    using FloatText = ProcessorParameterFloat::ValueToText;
    using FloatParse = ProcessorParameterFloat::TextToValue;
    namespace ID = ParameterIDs;
    namespace C = Curves;

    constexpr auto generic = juce::AudioProcessorParameter::genericParameter;

    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f };

    // These ranges take a pair of functions, one for each direction. The two have to be inverses
    // of each other, or a value would shift on its way through the host's 0..1 form and back.
    juce::NormalisableRange<float> power16 (float end = 1.0f) { return C::makeRange (0.0f, end, C::power16From0to1, C::power16To0to1); }
    juce::NormalisableRange<float> logSweep (float start, float end) { return C::makeRange (start, end, C::logFrom0to1, C::logTo0to1); }

    // The text families of the table.
    struct TextPair
    {
        FloatText toText;
        FloatParse fromText;
    };

    // The integer argument, a maximum text length, is ignored by these functions.
    TextPair percent()  { return { [] (float v, int) { return Texts::percentText (v); }, [] (const juce::String& t) { return Texts::percentValue (t); } }; }
    TextPair decibels() { return { [] (float v, int) { return Texts::decibelText (v); }, [] (const juce::String& t) { return Texts::decibelValue (t); } }; }
    // Both functions stay empty, so no text conversion of Tarnex's own is attached. The unit,
    // where there is one, is passed as the parameter's label.
    TextPair plain()    { return {}; }

    // For parameters that are not modulation destinations; those go through Destinations and yield
    // a list.
    std::unique_ptr<juce::RangedAudioParameter> floatParameter (const juce::String& id, const juce::String& name,
                                                                juce::NormalisableRange<float> range, float defaultValue,
                                                                TextPair texts, const juce::String& label = {})
    {
        return std::make_unique<ProcessorParameterFloat> (id, name, std::move (range), defaultValue, label, generic,
                                                          std::move (texts.toText), std::move (texts.fromText));
    }

    // Without words the value gets no text functions from here. With words, the functions capture
    // the pointer and not a copy of the list, so the list has to live as long as the parameter
    // does; the callers below pass the addresses of shared Words constants.
    std::unique_ptr<juce::RangedAudioParameter> intParameter (const juce::String& id, const juce::String& name,
                                                              int minimum, int maximum, int defaultValue,
                                                              const WordList* words = nullptr)
    {
        if (words == nullptr)
            return std::make_unique<ProcessorParameterInt> (id, name, minimum, maximum, defaultValue);

        return std::make_unique<ProcessorParameterInt> (id, name, minimum, maximum, defaultValue, juce::String(),
                                                        [words] (int v, int) { return words->text (v); },
                                                        [words] (const juce::String& t) { return words->value (t); });
    }

    // For texts that are computed from the value or from current state, where a fixed word list
    // would not do, such as the scale names.
    std::unique_ptr<juce::RangedAudioParameter> intParameter (const juce::String& id, const juce::String& name,
                                                              int minimum, int maximum, int defaultValue,
                                                              ProcessorParameterInt::ValueToText toText,
                                                              ProcessorParameterInt::TextToValue fromText)
    {
        return std::make_unique<ProcessorParameterInt> (id, name, minimum, maximum, defaultValue, juce::String(),
                                                        std::move (toText), std::move (fromText));
    }

    /** A whole-number parameter whose words follow processor state: JUCE keeps the list of
        value strings it makes first, so the list is made afresh whenever it is asked for. */
    struct StateWordsParameterInt final : ProcessorParameterInt
    {
        using ProcessorParameterInt::ProcessorParameterInt;

        juce::StringArray getAllValueStrings() const override
        {
            juce::StringArray words;

            // Asks for the text at evenly spaced normalised positions. Four steps give 0, 1/3, 2/3
            // and 1, which stand for the values 0 to 3. The divisor is the number of steps less
            // one, so the parameter needs at least two values.
            for (int i = 0; i < getNumSteps(); ++i)
                words.add (getText (static_cast<float> (i) / static_cast<float> (getNumSteps() - 1), 1024));

            return words;
        }
    };

    // The word pair is held by address, as the word lists are, and has to outlive the parameter
    // too.
    std::unique_ptr<juce::RangedAudioParameter> boolParameter (const juce::String& id, const juce::String& name,
                                                               bool defaultValue, const WordPair* words = nullptr)
    {
        if (words == nullptr)
            return std::make_unique<ProcessorParameterBool> (id, name, defaultValue);

        return std::make_unique<ProcessorParameterBool> (id, name, defaultValue, juce::String(),
                                                         [words] (bool v, int) { return words->text (v); },
                                                         [words] (const juce::String& t) { return words->value (t); });
    }

    /** Collects a group's parameters in order: plain ones first, then destinations' lists. */
    struct GroupContents
    {
        // Returns itself so that calls can be chained; the order of the chain is the order of the
        // parameters in the group.
        GroupContents& operator<< (std::unique_ptr<juce::RangedAudioParameter> parameter)
        {
            parameters.push_back (std::move (parameter));
            return *this;
        }

        // Taken by value because the list owns its parameters and cannot be copied. A generator's
        // temporary result binds directly, while a named list has to be passed with std::move, as
        // the glide is below.
        GroupContents& operator<< (ParameterList list)
        {
            for (auto& parameter : list)
                parameters.push_back (std::move (parameter));

            return *this;
        }

        ParameterList parameters;
    };

    // The single space is the separator that JUCE puts between the names of nested groups. The
    // parameters go over to the group here, so a GroupContents serves for one group.
    std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const juce::String& id, const juce::String& name,
                                                                   GroupContents& contents)
    {
        auto group = std::make_unique<ProcessorParameterGroup> (id, name, " ");
        group->addChildren (contents.parameters);
        return group;
    }

    /** The destinations of one layout, made through the product generator. */
    struct Destinations
    {
        // Held by reference, so the generator has to exist for as long as destinations are being
        // made.
        Tarnex_XModProcessorParameterGenerator& generator;

        // Returns a list because a destination brings its suffixed modulation parameters with it.
        // The cross-modulation panel later finds those by the destination's ID and a suffix.
        ParameterList make (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                            float defaultValue, TextPair texts, const juce::String& label = {}) const
        {
            return generator.createFloatParameter (id, name, std::move (range), defaultValue, label,
                                                   std::move (texts.toText), std::move (texts.fromText));
        }

        // The common case: linear from 0 to 1, starting at 0 and shown as a percentage, so 0.5
        // reads "50 %".
        ParameterList percentOfOne (const juce::String& id, const juce::String& name) const
        {
            return make (id, name, unitRange, 0.0f, percent());
        }

        // The voice envelope's times: 5 ms to 20 s on the log sweep, in seconds.
        ParameterList envelopeTime (const juce::String& id, const juce::String& name, float defaultValue) const
        {
            // Shown without a text function, so the unit comes from the label. The range starts
            // above zero, which a logarithmic sweep needs.
            return make (id, name, logSweep (0.005f, 20.0f), defaultValue, plain(), "S");
        }
    };
} // namespace

// Makes a delay time counted in beats, from 1/32 (0.03125) to 2, starting at the shortest. It uses
// the framework's generator directly instead of the product's, and asks it for a timebase
// parameter. Left and right are made by separate calls but share one unit in the state, so a
// change of unit shows in both texts.
ParameterList getDelayTimeParameter (ParameterTextState& state, const juce::String& parameterId,
                                     const juce::String& parameterName)
{
    korvane::XModProcessorParameterGenerator generator (&state.xmodUnit, {});
    // The address is captured, not the present setting, so a text follows the unit in force when
    // it is asked for.
    auto* const delayUnit = &state.delayUnit;

    // The limits stand twice, once for the range and once for the reading of typed text, and have
    // to be changed together. They are also the ends of BeatTables::delaySyncRates.
    return generator.createTimebaseParameter (
        parameterId, parameterName, C::makeRange (0.03125f, 2.0f, C::delayTimeFrom0to1, C::delayTimeTo0to1), 0.03125f,
        juce::String(),
        [delayUnit] (float v, int) { return Texts::delayTimeText (*delayUnit, v); },
        [delayUnit] (const juce::String& t) { return Texts::typedTimeInBeats (*delayUnit, t, 0.03125f, 2.0f); });
}

// The blocks below each build one group in a scope of their own, so a fresh GroupContents is
// filled every time. The state is still read after this function has returned, by the text
// functions made here.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterTextState& state)
{
    Tarnex_XModProcessorParameterGenerator generator (&state.xmodUnit);
    const Destinations xmod { generator };
    std::vector<std::unique_ptr<juce::AudioProcessorParameterGroup>> groups;

    {
        GroupContents contents;
        // Detune is the one destination in this group. The other four come from the plain
        // factories and get no modulation parameters.
        contents << intParameter (ID::KeyboardMode, "Keyboard Mode", 0, 3, 0, &Words::keyboardMode)
                 << intParameter (ID::Polyphony, "Polyphony", 1, 6, 6)
                 << boolParameter (ID::Unison, "Unison", false)
                 << floatParameter (ID::Vintage, "Vintage", unitRange, 0.0f, percent())
                 << xmod.percentOfOne (ID::DetuneAmount, "Detune Amount");
        groups.push_back (makeGroup ("Global", "Global", contents));
    }

    {
        // The glide is made first but listed last in its group.
        const float glideSkew = C::skewForCentre (0.0f, 3.0f, 0.4f);
        // The skew is worked out for a centre of 0.4 in a range of 0 to 3, so half the travel
        // gives about 0.4 seconds where a linear control would give 1.5. Values move in steps of
        // 0.001. A text function is supplied but no parser.
        auto glide = xmod.make (ID::Portamento, "Glide", juce::NormalisableRange<float> (0.0f, 3.0f, 0.001f, glideSkew), 0.0f,
                                { [] (float v, int) { return Texts::glideText (v); }, nullptr });

        // Captured by address for the same reason as the delay unit; the LFO frequency text
        // further down reads this unit as well.
        auto* const ppcUnit = &state.ppcLfoUnit;
        constexpr float slowestPpcRate = 0.0156550016f;   // just above 1/64, as stored patches expect

        GroupContents contents;
        // The rate spans about fourteen doublings, from roughly 1/64 to 256, which is why it uses
        // the octave curve and not a linear range. The switches that follow are plain, and the
        // depths and the pulse width are destinations. The glide's list is moved in because it is
        // a named variable.
        contents << floatParameter (ID::PPCLfoRate, "PPC LFO Rate",
                                    C::makeRange (slowestPpcRate, 256.0f, C::octaveFrom0to1, C::octaveTo0to1), slowestPpcRate,
                                    { [ppcUnit] (float v, int) { return Texts::ppcLfoPeriodText (*ppcUnit, v); },
                                      [ppcUnit] (const juce::String& t) { return Texts::typedTimeInBeats (*ppcUnit, t, 1.0f / 64.0f, 256.0f); } })
                 << boolParameter (ID::PPCSync, "PPC LFO Sync", false, &Words::onOff)
                 << boolParameter (ID::NoiseType, "Noise Type", false, &Words::noiseType)
                 << intParameter (ID::OctaveShift, "Octave Shift", -2, 2, 0)
                 << boolParameter (ID::VCOLfoMode, "VCO LFO Mode", false)
                 << xmod.percentOfOne (ID::VCO1FmEnvDepth, "VCO FM Env Depth")
                 << xmod.percentOfOne (ID::VCO1FmShDepth, "VCO FM SH Depth")
                 << xmod.make (ID::VCO1PulseWidth, "VCO Pulse Width", juce::NormalisableRange<float> (0.0f, 0.45f), 0.0f, plain())
                 << xmod.percentOfOne (ID::VCO1PwmDepth, "VCO Pulse Width Mod Depth")
                 << xmod.percentOfOne (ID::VCOEnvDepth, "VCO Env Depth")
                 << std::move (glide);
        groups.push_back (makeGroup ("VCO", "VCO ", contents));
    }

    {
        auto* const parameterState = &state;
        // The sync switch is looked up each time a text is wanted. It cannot be fetched now,
        // because the value tree state is constructed from this very layout and does not exist
        // yet; until the pointer in the state is set, it loads as null.
        const FloatText lfoFrequencyText = [parameterState] (float v, int)
        {
            // Remains false while there is no tree or no such parameter, so the frequency then
            // reads as unsynced.
            bool synced = false;

            if (auto* tree = parameterState->valueTreeState.load())
                if (auto* sync = tree->getRawParameterValue (ID::LFOSync))
                    synced = sync->load() != 0.0f;

            return Texts::lfoFrequencyText (parameterState->ppcLfoUnit, v, synced);
        };

        GroupContents contents;
        // The frequency covers two decades, 0.2 to 20, and starts at the bottom. It has its own
        // text function but no parser, as its text depends on the sync switch.
        contents << boolParameter (ID::LFOSync, "LFO Sync", false, &Words::onOff)
                 << boolParameter (ID::LFORetrigger, "LFO Retrigger", false, &Words::onOff)
                 << xmod.percentOfOne (ID::SineLfo, "VCO FM LFO Sine")
                 << xmod.percentOfOne (ID::SquareLfo, "VCO FM LFO Square")
                 << xmod.make (ID::LFOFreq, "LFO Frequency", C::makeRange (0.2f, 20.0f, C::decadeFrom0to1, C::decadeTo0to1), 0.2f,
                               { lfoFrequencyText, nullptr })
                 << xmod.percentOfOne (ID::PwmLfoDepth, "PWM LFO Depth")
                 << xmod.percentOfOne (ID::PwmEnvDepth, "PWM Env Depth");
        groups.push_back (makeGroup ("Modulation", "Modulation", contents));
    }

    {
        GroupContents contents;
        // The cutoff covers three decades, 16 to 16000 Hz, and starts at the top; its unit comes
        // from the label, not from the text. Velocity is a plain parameter, so unlike the depths
        // beside it, it cannot be cross-modulated. The three source switches choose between two
        // words each.
        contents << boolParameter (ID::VCFLfoModSource, "VCF LFO Mod Source", false, &Words::lfoSource)
                 << boolParameter (ID::VCFEnvModSource, "VCF Env Mod Source", false, &Words::envelopeSource)
                 << boolParameter (ID::VCFModSrc, "VCF Mod Source", false, &Words::keySource)
                 << floatParameter (ID::VCFVelocity, "VCF Velocity", unitRange, 0.0f, percent())
                 << xmod.percentOfOne (ID::VCFModDepth, "VCF Key Tracking")
                 << xmod.percentOfOne (ID::VCFLfoModDepth, "VCF LFO Mod Depth")
                 << xmod.percentOfOne (ID::VCFEnvModDepth, "VCF ENV Mod Depth")
                 << xmod.make (ID::VCFFreq, "VCF Cutoff", C::makeRange (16.0f, 16000.0f, C::cutoffFrom0to1, C::cutoffTo0to1),
                               16000.0f, plain(), "Hz")
                 << xmod.percentOfOne (ID::VCFResonance, "VCF Resonance");
        groups.push_back (makeGroup ("VCF", "VCF", contents));
    }

    {
        GroupContents contents;
        // These five are gains from 0 to 1 that start at 0 and therefore read "-INF dB" until they
        // are raised.
        contents << xmod.make (ID::NoiseAmp, "Noise Amp", power16(), 0.0f, decibels())
                 << xmod.make (ID::SawAmp, "Saw Amp", power16(), 0.0f, decibels())
                 << xmod.make (ID::PulseAmp, "Pulse Amp", power16(), 0.0f, decibels())
                 << xmod.make (ID::SubOscAmp, "Sub Osc Amp", power16(), 0.0f, decibels())
                 << xmod.make (ID::VCAGain, "VCA Gain", power16(), 0.0f, decibels());
        groups.push_back (makeGroup ("Mixer", "Mixer", contents));
    }

    {
        GroupContents contents;
        // The depth starts at full gain, which reads "+0.00 dB". Velocity shares its curve but is
        // shown as a percentage, starts at "50 %" and is no destination.
        contents << floatParameter (ID::VCAVelocity, "VCA Velocity", power16(), 0.5f, percent())
                 << xmod.make (ID::VCAModAmount, "VCA Env Depth", power16(), 1.0f, decibels());
        groups.push_back (makeGroup ("VCA", "VCA", contents));
    }

    {
        GroupContents contents;
        // The three times start at the shortest value of their range, 0.005 seconds, and the
        // sustain at 0. Repeat has three positions and starts on the middle one.
        contents << intParameter (ID::ADSRRepeat, "ADSR Repeat", 0, 2, 1, &Words::repeat)
                 << xmod.envelopeTime (ID::ADSRAttack, "ADSR Env Attack", 0.005f)
                 << xmod.envelopeTime (ID::ADSRDecay, "ADSR Env Decay", 0.005f)
                 << xmod.make (ID::ADSRSustain, "ADSR Env Sustain", power16(), 0.0f, decibels())
                 << xmod.envelopeTime (ID::ADSRRelease, "ADSR Env Release", 0.005f);
        groups.push_back (makeGroup ("Envelopes", "Envelopes", contents));
    }

    {
        GroupContents contents;
        // Delay Time Link and Delay Sync are separate switches in spite of their similar IDs. The
        // two times come from the function above, which returns lists as the destinations do, so
        // they join the chain in the same way.
        contents << boolParameter (ID::DelayState, "Delay State", true, &Words::onOff)
                 << boolParameter (ID::DelayPPMode, "Delay Cross-Feedback", false, &Words::crossFeedback)
                 << boolParameter (ID::DelayTimeSync, "Delay Time Link", false, &Words::onOff)
                 << boolParameter (ID::DelaySync, "Delay Sync", false, &Words::onOff)
                 << xmod.make (ID::DelayAmount, "Delay Amount", power16(), 0.0f, percent())
                 << xmod.make (ID::DelayFeedback, "Delay Feedback", power16(), 0.0f, percent())
                 << getDelayTimeParameter (state, ID::DelayTimeL, "Delay Time L")
                 << getDelayTimeParameter (state, ID::DelayTimeR, "Delay Time R");
        groups.push_back (makeGroup ("Delay", "Delay", contents));
    }

    {
        GroupContents contents;
        // XMod Sync is the switch that the cross-modulation sections hand to their timebase
        // faders. The master volume starts at a gain of 0.5, which reads "-6.02 dB".
        contents << boolParameter (ID::PanMode, "Pan Mode", false, &Words::panMode)
                 << floatParameter (ID::PanSpread, "Pan Spread", power16(), 0.0f, percent())
                 << intParameter (ID::BendRange, "Bend Range", 1, 24, 2)
                 << boolParameter (ID::XModSync, "XMod Sync", false, &Words::onOff)
                 << xmod.make (ID::OutputAmp, "Master Volume", power16(), 0.5f, decibels());
        groups.push_back (makeGroup ("Output", "Output", contents));
    }

    {
        GroupContents contents;
        // The size goes up to 2, so its text runs to "200 %" and starts at "100 %". Damping has
        // zero in the middle of its range and can go either way from there.
        contents << boolParameter (ID::ReverbState, "Reverb State", true)
                 << floatParameter (ID::ReverbPredelay, "Reverb Pre-Delay", unitRange, 0.0f,
                                    { [] (float v, int) { return Texts::predelayText (v); }, nullptr })
                 << floatParameter (ID::ReverbSize, "Reverb Size", juce::NormalisableRange<float> (0.0f, 2.0f), 1.0f, percent())
                 << xmod.make (ID::ReverbDamping, "Reverb Damping", juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f, plain())
                 << xmod.make (ID::ReverbDecay, "Reverb Decay", unitRange, 0.4f, plain())
                 << xmod.make (ID::ReverbMix, "Reverb Mix", unitRange, 0.0f, plain());
        groups.push_back (makeGroup ("Reverb", "Reverb", contents));
    }

    {
        GroupContents contents;
        // The effect starts switched on, but with its gain and tone at 0.
        contents << boolParameter (ID::DistState, "Distortion State", true)
                 << xmod.percentOfOne (ID::DistGain, "Distortion Gain")
                 << xmod.percentOfOne (ID::DistortionTone, "Distortion Tone");
        groups.push_back (makeGroup ("Distortion", "Distortion", contents));
    }

    for (int step = 0; step < 16; ++step)
    {
        // Counts from 1 for people, while the ID lists below are indexed from 0. The number also
        // makes the group's ID unique; the display name "Step Parameters" is the same for the
        // sixteen groups.
        const auto number = juce::String (step + 1);

        GroupContents contents;
        contents << intParameter (ID::stepVelocityIds[step], "Step " + number + " Velocity", 0, 127, 0)
                 << intParameter (ID::stepNoteIds[step], "Step " + number + " Note", 21, 128, 72);
        groups.push_back (makeGroup ("Step Parameters " + number, "Step Parameters", contents));
    }

    {
        // Made ahead of the chain because includeInPatch has to be set while the pointer still has
        // its concrete type; once in the group it is a general ranged parameter.
        auto record = std::make_unique<ProcessorParameterBool> (ID::Record, "Record", false);
        record->includeInPatch = false;   // a patch load never changes the record switch

        // Lets the note order's text read the sequencer mode at the moment it is asked for.
        auto* const parameterState = &state;

        GroupContents contents;
        // The note order uses StateWordsParameterInt because its words change with the sequencer
        // mode; the other worded parameters here have fixed texts. The randomise key has its own
        // pair of functions, since its names are computed from the number.
        contents << intParameter (ID::SequencerLength, "Sequencer Length", 1, 16, 16)
                 << floatParameter (ID::SequencerSwing, "Sequencer Swing", unitRange, 0.0f, percent())
                 << intParameter (ID::SequencerRate, "Sequencer Rate", 0, 13, 0, &Words::sequencerRate)
                 << std::move (record)
                 << intParameter (ID::SequencerRandomiseLowerLimit, "Sequencer Randomise Lower Limit", 21, 128, 48)
                 << intParameter (ID::SequencerRandomiseUpperLimit, "Sequencer Randomise Upper Limit", 21, 128, 72)
                 << intParameter (ID::SequencerRandomiseKey, "Sequencer Randomise Key", 0, 48, 0,
                                  [] (int v, int) { return Texts::scaleName (v); },
                                  [] (const juce::String& t)
                                  {
                                      // Outer spaces are dropped before the comparison, so a
                                      // pasted name with blanks around it still matches.
                                      const auto trimmed = t.trim();

                                      // Finds the number by trying the names of the 49 values in
                                      // turn, without regard to case, and takes the first match.
                                      // The limit 48 repeats the parameter's maximum, and the two
                                      // have to change together.
                                      for (int v = 0; v <= 48; ++v)
                                          if (trimmed.equalsIgnoreCase (Texts::scaleName (v)))
                                              return v;

                                      // Text that matches no name is read as a number; without
                                      // leading digits this gives 0.
                                      return trimmed.getIntValue();
                                  })
                 << intParameter (ID::BaseNote, "Base Note", 0, 11, 0, &Words::noteNames)
                 << intParameter (ID::Scale, "Scale", 0, 3, 0, &Words::scale)
                 << intParameter (ID::SeqArpMode, "Sequencer/Arpeggator Mode", 0, 2, 1, &Words::sequencerMode)
                 << std::make_unique<StateWordsParameterInt> (
                        ID::SequencerNoteOrder, "Sequencer Note Order", 0, 3, 0, juce::String(),
                        [parameterState] (int v, int) { return Texts::noteOrderText (v, parameterState->sequencerMode.load()); },
                        [] (const juce::String& t) { return Texts::noteOrderValue (t); })
                 << intParameter (ID::OctaveRange, "Random Range", 0, 3, 0, &Words::randomRange);
        groups.push_back (makeGroup ("Sequencer", "Sequencer", contents));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The layout takes over each group and leaves an empty pointer behind. The order here becomes
    // the order of the plug-in's parameters, so moving a group would shift the positions that a
    // host may address them by.
    for (auto& group : groups)
        layout.add (std::move (group));

    return layout;
}

} // namespace Tarnex
