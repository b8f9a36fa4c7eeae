/*
 * Builds the host parameters for one modulated destination: the destination itself, then seven for
 * its LFO and seven for its envelope. The create methods wrap a float, timebase or int parameter
 * that also serves as a ParameterBase, which derives the sub-parameter IDs from the destination's
 * ID, and withSubParameters asks that base for both groups. Times are held in beats, and the time
 * unit turns them into text and back. The text functions keep a bare pointer to that unit, so it
 * must outlive the parameters.
 */
#include "tarnex/framework/xmod/XModProcessorParameterGenerator.h"

#include "core/parameters/DefaultValueTexts.h"
#include "core/parameters/ModulatorParameters.h"
#include "tarnex/parameters/NumberTexts.h"
#include "tarnex/parameters/RangeCurves.h"

#include <cmath>

namespace korvane
{

namespace
{
    // The position in these two tables is the index the builders below use to pick an ID, so
    // reordering an entry would pair a label and range with the wrong suffix.
    const char* const lfoSuffixes[] = { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn" };
    const char* const adsrSuffixes[] = { "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };

    // In powers of two these are 2^-6 and 2^8 beats, so the LFO rate spans 14 octaves.
    constexpr float shortestBeats = 1.0f / 64.0f;
    constexpr float longestBeats = 256.0f;

    // The resync value from which the LFO runs free; shown and typed as "Off".
    constexpr float freeRunningResync = 1.0f;

    // Adapts the shared percent text to the callback shape the parameters expect, whose second
    // argument, the maximum length, is ignored.
    juce::String percentText (float value, int)      { return Tarnex::Texts::percentText (value); }
    float percentValue (const juce::String& text)     { return Tarnex::Texts::percentValue (text); }

    // A shape typed by its name or by its position.
    int shapeValue (const juce::StringArray& names, const juce::String& text)
    {
        const auto trimmed = text.trim();

        // Names win over numbers, and the first match is taken without regard to case: with the
        // default names "red noise" gives 8.
        for (int i = 0; i < names.size(); ++i)
            if (trimmed.equalsIgnoreCase (names[i]))
                return i;

        // Text that names no shape is read as an integer, so "3" gives 3 and text without leading
        // digits gives 0. The result isn't limited to the table here.
        return trimmed.getIntValue();
    }
}

//==============================================================================
XModProcessorParameterGenerator::ParameterBase::ParameterBase (const juce::String& id, const juce::String& name,
                                                               ohm::mppi::TimeUnit* unit, const juce::StringArray& names)
    : givenShapeNames (names),
      destinationId (id),
      destinationName (name),
      shapeNames (names.isEmpty() ? defaultShapeNames() : names),
      timeUnit (unit)
{
    // The text functions dereference the unit without checking it, so a null one is caught here in
    // debug builds.
    jassert (unit != nullptr);

    for (const auto* suffix : adsrSuffixes)
        adsrIds.add (id + suffix);

    for (const auto* suffix : lfoSuffixes)
        lfoIds.add (id + suffix);
}

XModProcessorParameterGenerator::ParameterBase::~ParameterBase() = default;

// The position of a name is the value the shape parameter holds, and XLfo::setShape uses that
// value as an index into its ten-entry table. Order and count therefore have to stay in step with
// that table.
juce::StringArray XModProcessorParameterGenerator::ParameterBase::defaultShapeNames()
{
    return { "Sine", "Triangle", "Square", "Ramp Up", "Cos Up", "Ramp Down", "Cos Down", "Random", "Red Noise", "Brown Noise" };
}

// The unit is handed seconds rather than beats, even when it displays beats. With a beat lasting
// 0.5 s, one beat in milliseconds mode is passed as 0.0005, which is 0.5 ms, and the suffix " S"
// then makes it read as half a second.
juce::String XModProcessorParameterGenerator::ParameterBase::timeText (const ohm::mppi::TimeUnit& unit, float beats)
{
    constexpr int width = 7;
    const int mode = unit.getDisplayMode();
    const double seconds = unit.beatsToSeconds (beats);

    // The unit shows milliseconds in that mode: hand it thousandths so it writes seconds.
    const double shown = mode == ohm::mppi::TimeUnit::milliseconds ? std::max (0.0001, seconds) / 1000.0 : seconds;

    // One character longer than the width and zeroed, so a text filling all seven places still
    // ends in a terminator.
    char text[width + 1] = {};
    unit.timeToText (text, shown, width);
    return juce::String (text) + (mode == ohm::mppi::TimeUnit::beats ? " Beats" : " S");
}

float XModProcessorParameterGenerator::ParameterBase::timeValue (const ohm::mppi::TimeUnit& unit, const juce::String& text)
{
    bool ok = true;
    const double seconds = unit.readTypedTime (text.toRawUTF8(), ok);

    // Text the unit can't read as a time falls back to its leading number, taken directly as beats
    // and not clamped here.
    if (! ok)
        return korvane::leadingFloatValue (text);

    // Typed times are converted at the unit's current tempo, then held within 1/64 to 256 beats.
    // With a beat lasting 0.5 s, a typed 2 s becomes 4 beats.
    return juce::jlimit (shortestBeats, longestBeats, static_cast<float> (unit.secondsToBeats (seconds)));
}

juce::String XModProcessorParameterGenerator::ParameterBase::getTimeText (float beats) const
{
    return timeText (*timeUnit, beats);
}

XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::ParameterBase::getLfoParameters() const
{
    // The pointer and, below, the names are copied into locals so that the stored text functions
    // capture those and not this object.
    auto* const unit = timeUnit;
    const auto toTime = [unit] (float v, int) { return timeText (*unit, v); };
    const auto fromTime = [unit] (const juce::String& t) { return timeValue (*unit, t); };
    const auto names = shapeNames;

    const auto linear = juce::NormalisableRange<float> (0.0f, 1.0f);
    const auto name = [this] (int i) { return lfoIds[i]; };

    ParameterList list;
    // This range starts at 1/64 beat rather than zero, unlike the other times, and defaults to one
    // beat.
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (0), destinationName, "LFO Rate",
        Tarnex::Curves::makeRange (shortestBeats, longestBeats, Tarnex::Curves::octaveFrom0to1, Tarnex::Curves::octaveTo0to1),
        1.0f, juce::String(), juce::AudioProcessorParameter::genericParameter, toTime, fromTime));
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (1), destinationName, "LFO Amount", linear, 0.0f, juce::String(),
        juce::AudioProcessorParameter::genericParameter, percentText, percentValue));
    // The upper bound follows the name list: ten names give 0 to 9. The constructor replaces an
    // empty list with the default names, so the bound can't drop below zero.
    list.push_back (std::make_unique<ModulatorParameterInt> (
        name (2), destinationName, "LFO Shape", 0, names.size() - 1, 0, juce::String(),
        [names] (int v, int) { return names[v]; },
        [names] (const juce::String& t) { return shapeValue (names, t); }));
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (3), destinationName, "LFO Sample Hold", linear, 0.0f, juce::String(),
        juce::AudioProcessorParameter::genericParameter, percentText, percentValue));
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (4), destinationName, "LFO Smoothing", linear, 0.0f, juce::String(),
        juce::AudioProcessorParameter::genericParameter, percentText, percentValue));
    // The comparison is exact, so only a value of precisely 1 reads "Off"; anything just below it
    // still shows as a percentage. Typing "off" in any case gives that same 1.
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (5), destinationName, "LFO Resync", linear, 0.0f, juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        [] (float v, int) { return v == freeRunningResync ? juce::String ("Off") : Tarnex::Texts::percentText (v); },
        [] (const juce::String& t) { return t.trim().equalsIgnoreCase ("Off") ? freeRunningResync : Tarnex::Texts::percentValue (t); }));
    // Zero is both the start of the range and the default, so the curve differs from the rate's.
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        name (6), destinationName, "LFO Fade In",
        Tarnex::Curves::makeRange (0.0f, longestBeats, Tarnex::Curves::power4096From0to1, Tarnex::Curves::power4096To0to1),
        0.0f, juce::String(), juce::AudioProcessorParameter::genericParameter, toTime, fromTime));
    return list;
}

XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::ParameterBase::getAdsrParameters() const
{
    auto* const unit = timeUnit;
    const auto toTime = [unit] (float v, int) { return timeText (*unit, v); };
    const auto fromTime = [unit] (const juce::String& t) { return timeValue (*unit, t); };

    // This helper captures locals by reference and must not outlive the call; the parameters it
    // makes store copies of the two text functions, which hold only the unit pointer.
    const auto time = [&] (int i, const char* label)
    {
        return std::make_unique<ModulatorParameterFloat> (
            adsrIds[i], destinationName, label,
            Tarnex::Curves::makeRange (0.0f, longestBeats, Tarnex::Curves::power65536From0to1, Tarnex::Curves::power65536To0to1),
            0.0f, juce::String(), juce::AudioProcessorParameter::genericParameter, toTime, fromTime);
    };

    const auto bipolar = [&] (int i, const char* label, juce::NormalisableRange<float> range)
    {
        return std::make_unique<ModulatorParameterFloat> (
            adsrIds[i], destinationName, label, std::move (range), 0.0f, juce::String(),
            juce::AudioProcessorParameter::genericParameter, percentText, percentValue);
    };

    // The index selects the ID suffix and the label is only what is displayed, so the two can
    // differ: index 2 is "EnvSusTime" but shows as "Env Slope Time".
    ParameterList list;
    list.push_back (time (0, "Env Attack"));
    list.push_back (time (1, "Env Decay"));
    list.push_back (time (2, "Env Slope Time"));
    // The slope start has its own bipolar curve, while amp and velocity below cover the same -1 to
    // 1 linearly.
    list.push_back (bipolar (3, "Env Slope Start",
                             Tarnex::Curves::makeRange (-1.0f, 1.0f, Tarnex::Curves::bipolarFrom0to1, Tarnex::Curves::bipolarTo0to1)));
    list.push_back (time (4, "Env Release"));
    list.push_back (bipolar (5, "Env Amp", juce::NormalisableRange<float> (-1.0f, 1.0f)));
    list.push_back (bipolar (6, "Env Velo", juce::NormalisableRange<float> (-1.0f, 1.0f)));
    return list;
}

//==============================================================================
XModProcessorParameterGenerator::XModProcessorParameterGenerator (ohm::mppi::TimeUnit* unit, juce::StringArray names)
    : shapeNames (std::move (names)), timeUnit (unit)
{
}

XModProcessorParameterGenerator::~XModProcessorParameterGenerator() = default;

// Returns fifteen entries with the destination first. LFO before envelope is also the order in
// which XModParameter::collectSubParameters lists its bindings. The description is part of the
// destination, which the list owns from the first push on, so it stays alive while both groups are
// built.
XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::withSubParameters (
    std::unique_ptr<juce::RangedAudioParameter> destination, const ParameterBase& description)
{
    ParameterList list;
    list.push_back (std::move (destination));

    for (auto& sub : description.getLfoParameters())
        list.push_back (std::move (sub));

    for (auto& sub : description.getAdsrParameters())
        list.push_back (std::move (sub));

    return list;
}

XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::createFloatParameter (
    const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
    const juce::String& label, ProcessorParameterFloat::ValueToText toText, ProcessorParameterFloat::TextToValue fromText)
{
    auto destination = std::make_unique<ParameterWrapper<ProcessorParameterFloat>> (
        id, name, timeUnit, shapeNames, std::move (range), defaultValue, label, std::move (toText), std::move (fromText));
    // Taken before the move, because the pointer may already be empty if it were dereferenced in
    // the same call that moves it. Moving the pointer leaves the object where it is, so the
    // reference stays valid.
    const auto& description = *destination;
    return withSubParameters (std::move (destination), description);
}

// Differs from createFloatParameter only in the wrapped class; the sub-parameters are built the
// same way.
XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::createTimebaseParameter (
    const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
    const juce::String& label, ProcessorParameterFloat::ValueToText toText, ProcessorParameterFloat::TextToValue fromText)
{
    auto destination = std::make_unique<ParameterWrapper<TimebaseProcessorParameterFloat>> (
        id, name, timeUnit, shapeNames, std::move (range), defaultValue, label, std::move (toText), std::move (fromText));
    const auto& description = *destination;
    return withSubParameters (std::move (destination), description);
}

// The given text functions serve the destination alone; the sub-parameters bring their own.
// Integer bounds take the place of a range.
XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::createIntParameter (
    const juce::String& id, const juce::String& name, int minimum, int maximum, int defaultValue,
    const juce::String& label, ProcessorParameterInt::ValueToText toText, ProcessorParameterInt::TextToValue fromText)
{
    auto destination = std::make_unique<ParameterWrapper<ProcessorParameterInt>> (
        id, name, timeUnit, shapeNames, minimum, maximum, defaultValue, label, std::move (toText), std::move (fromText));
    const auto& description = *destination;
    return withSubParameters (std::move (destination), description);
}

} // namespace korvane
