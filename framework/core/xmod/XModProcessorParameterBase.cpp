/*
 * Builds the envelope and LFO sub-parameters of one modulation destination and converts their
 * values to and from text. The constructor fixes the names, pooled IDs and shape names;
 * getAdsrParameters and getLfoParameters then make fresh parameter objects through two factory
 * methods, giving each float parameter a range shared across the process. The time and shape
 * parameters call back into this object for their text, so it must stay alive while those
 * functions can run. Times are stored in beats and the tempo is read at each conversion, so the
 * seconds a value stands for follow the tempo.
 */
#include "core/xmod/XModProcessorParameterBase.h"

#include "core/parameters/ModulatorParameters.h"
#include "core/parameters/RangeConversions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace korvane
{

namespace
{
    // The order matters twice: the ID lists are built in it, and subParameterId uses a suffix's
    // index here as the index into those lists.
    const char* const adsrSuffixes[] { "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo" };
    const char* const lfoSuffixes[]  { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn" };

    // Indexed by the LFO shape value, so the ten names cover the 0 to 9 that the LfoShape
    // parameter allows.
    const char* const fallbackShapeNames[] { "Sine", "Triangle", "Square", "Ramp Up", "Cos Up", "Ramp Down",
                                             "Cos Down", "Random", "Red Noise", "Brown Noise" };

    // In beats. It is the lower end of the LFO rate range and the smallest time parseTimeText
    // returns.
    constexpr float shortestTime = 1.0f / 64.0f;

    // From the process-wide pool: every instance of a product holds the same IDs.
    juce::StringArray prefixed (const juce::String& id, const char* const* suffixes, size_t count)
    {
        juce::StringArray ids;
        auto& pool = juce::StringPool::getGlobalPool();

        for (size_t i = 0; i < count; ++i)
            ids.add (pool.getPooledString (id + suffixes[i]));

        return ids;
    }

    /** The text's leading number, when there is one and it is a finite, non-negative value. */
    bool readNonNegativeNumber (const juce::String& text, double& number)
    {
        // The scan stops after the number, so a unit may follow it: "500 ms" reads as 500. Empty
        // text gives no conversion and fails, and the finite test is needed because %lf also
        // accepts "inf" and "nan".
        return std::sscanf (text.toRawUTF8(), "%lf", &number) == 1 && std::isfinite (number) && number >= 0.0;
    }

    using Range = juce::NormalisableRange<float>;
    using SharedRange = ProcessorParameterFloat::SharedRange;

    // The sub-parameters' ranges are the same for every destination of every instance: each
    // is built once and never destroyed, so parameters may refer to it until the very end.
    SharedRange timeRange()
    {
        static const auto* range = new Range (0.0f, float (XModProcessorParameterBase::maximumTime),
                                              exponentialTimeFrom0to1, exponentialTimeTo0to1);
        return { *range };
    }

    // Same limits as plusMinusOneRange, but host positions pass through the bipolar conversion
    // pair instead of the default linear mapping.
    SharedRange bipolarRange()
    {
        static const auto* range = new Range (-1.0f, 1.0f, bipolarFrom0to1, bipolarTo0to1);
        return { *range };
    }

    // Starts at 1/64 beat rather than 0, so an LFO rate can never be set to a zero-length time.
    SharedRange lfoRateRange()
    {
        static const auto* range = new Range (shortestTime, float (XModProcessorParameterBase::maximumTime),
                                              lfoRateFrom0to1, lfoRateTo0to1);
        return { *range };
    }

    SharedRange fadeInRange()
    {
        static const auto* range = new Range (0.0f, float (XModProcessorParameterBase::maximumTime),
                                              exponential256From0to1, exponential256To0to1);
        return { *range };
    }

    SharedRange plusMinusOneRange()
    {
        static const auto* range = new Range (-1.0f, 1.0f);
        return { *range };
    }
}

// A class member rather than a local helper like the other ranges, so derived descriptions can use
// the same object.
ProcessorParameterFloat::SharedRange XModProcessorParameterBase::unitRange()
{
    static const auto* range = new Range (0.0f, 1.0f);
    return { *range };
}

namespace
{
    // Every destination's sub-parameters carry the same labels: one shared text each, since
    // a String copy shares its text instead of allocating.
    struct Labels
    {
        juce::String envAttack { "Env Attack" }, envDecay { "Env Decay" }, envSlopeTime { "Env Slope Time" },
                     envSlopeStart { "Env Slope Start" }, envRelease { "Env Release" }, envAmp { "Env Amp" },
                     envVelo { "Env Velo" }, lfoRate { "LFO Rate" }, lfoAmount { "LFO Amount" },
                     lfoShape { "LFO Shape" }, lfoSampleHold { "LFO Sample Hold" }, lfoSmoothing { "LFO Smoothing" },
                     lfoResync { "LFO Resync" }, lfoDelay { "LFO Delay" };
    };

    const Labels& labels()
    {
        static const Labels shared;
        return shared;
    }
}

// The ID lists are computed from destinationId, not from the moved-from argument. This relies on
// destinationId being declared before adsrIds and lfoIds in the class, because members are
// initialised in declaration order.
XModProcessorParameterBase::XModProcessorParameterBase (juce::String id, juce::String name, ohm::mppi::TimeUnit* unit,
                                                        juce::Array<juce::String> names)
    : givenShapeNames (std::move (names)),
      destinationId (std::move (id)),
      destinationName (std::move (name)),
      adsrIds (prefixed (destinationId, adsrSuffixes, std::size (adsrSuffixes))),
      lfoIds (prefixed (destinationId, lfoSuffixes, std::size (lfoSuffixes))),
      timeUnit (unit)
{
    if (givenShapeNames.isEmpty())
        shapeNames = juce::StringArray (fallbackShapeNames, int (std::size (fallbackShapeNames)));
    else
        for (const auto& shapeName : givenShapeNames)
            shapeNames.add (shapeName);
}

XModProcessorParameterBase::~XModProcessorParameterBase() = default;

// The caller owns the new objects. Apart from the sustain level, which uses the bipolar mapping,
// the levels are linear; every default is 0.
XModProcessorParameterBase::ParameterList XModProcessorParameterBase::getAdsrParameters() const
{
    const auto& l = labels();
    ParameterList list;
    list.reserve (std::size (adsrSuffixes));
    list.push_back (createTimeParameter ("EnvAttack", l.envAttack, timeRange(), 0.0f));
    list.push_back (createTimeParameter ("EnvDecay", l.envDecay, timeRange(), 0.0f));
    list.push_back (createTimeParameter ("EnvSusTime", l.envSlopeTime, timeRange(), 0.0f));
    list.push_back (createPercentParameter ("EnvSusLvl", l.envSlopeStart, bipolarRange(), 0.0f));
    list.push_back (createTimeParameter ("EnvRelease", l.envRelease, timeRange(), 0.0f));
    list.push_back (createPercentParameter ("EnvAmp", l.envAmp, plusMinusOneRange(), 0.0f));
    list.push_back (createPercentParameter ("EnvVelo", l.envVelo, plusMinusOneRange(), 0.0f));
    return list;
}

XModProcessorParameterBase::ParameterList XModProcessorParameterBase::getLfoParameters() const
{
    const auto& l = labels();
    ParameterList list;
    list.push_back (createTimeParameter ("LfoRate", l.lfoRate, lfoRateRange(), 1.0f));
    list.push_back (createPercentParameter ("LfoDepth", l.lfoAmount, unitRange(), 0.0f));

    // The text function captures this object and looks the name up at each call, so the
    // description has to outlive the parameter.
    list.push_back (std::make_unique<ModulatorParameterInt> (
        subParameterId ("LfoShape"), destinationName, l.lfoShape, 0, 9, 0, juce::String(),
        [this] (int value, int) { return getShapeText (float (value)); }, nullptr));

    list.push_back (createPercentParameter ("LfoSnH", l.lfoSampleHold, unitRange(), 0.0f));
    list.push_back (createPercentParameter ("LfoSmooth", l.lfoSmoothing, unitRange(), 0.0f));

    // The factory installs the plain percentage text, which is replaced here before the parameter
    // is handed out. The exact comparison means that only the very top of the range reads "Off";
    // 0.5 still reads as a percentage.
    auto resync = createPercentParameter ("LfoResync", l.lfoResync, unitRange(), 0.0f);
    static_cast<ProcessorParameterFloat&> (*resync).valueToText = [] (float value, int)
    {
        return value == 1.0f ? juce::String ("Off") : percentText (value);
    };
    list.push_back (std::move (resync));

    list.push_back (createTimeParameter ("LfoFadeIn", l.lfoDelay, fadeInRange(), 0.0f));
    return list;
}

// The parameters are moved out of the two local lists, so ownership passes to the caller's list
// and whatever it already held stays in front.
void XModProcessorParameterBase::appendAllParameters (ParameterList& out) const
{
    auto lfo = getLfoParameters();
    auto adsr = getAdsrParameters();

    for (auto* list : { &lfo, &adsr })
        for (auto& parameter : *list)
            out.push_back (std::move (parameter));
}

// A suffix found in neither table still yields a valid ID, but as a newly built string instead of
// the pooled text.
juce::String XModProcessorParameterBase::subParameterId (const char* suffix) const
{
    // The ID lists already hold these texts; a copy shares them.
    for (size_t i = 0; i < std::size (adsrSuffixes); ++i)
        if (std::strcmp (suffix, adsrSuffixes[i]) == 0)
            return adsrIds[int (i)];

    for (size_t i = 0; i < std::size (lfoSuffixes); ++i)
        if (std::strcmp (suffix, lfoSuffixes[i]) == 0)
            return lfoIds[int (i)];

    return destinationId + suffix;
}

// One beat lasts 60 / tempo seconds, so 2 beats at 120 BPM become 1 second before formatting.
// Without a tempo unit the text is empty.
juce::String XModProcessorParameterBase::getTimeText (float beats) const
{
    if (timeUnit == nullptr)
        return {};

    const int displayMode = timeUnit->displayMode.load();
    double seconds = double (beats) * 60.0 / timeUnit->tempo.load();

    // The unit writes milliseconds in that mode; scaled down, the text shows seconds.
    if (displayMode == ohm::mppi::TimeUnit::milliseconds)
        seconds = std::max (1.0e-4, seconds) / 1000.0;

    char buffer[ohm::mppi::TimeUnit::timeTextBufferSize] {};
    timeUnit->timeToText (buffer, seconds);

    return juce::String (buffer) + (displayMode == ohm::mppi::TimeUnit::beats ? " Beats" : " S");
}

// The text is first brought to seconds, whatever its unit, and then to beats. At 120 BPM "500 ms"
// gives 0.5 seconds and so 1 beat. On failure beats is left untouched, which lets
// createTimeParameter fall back to the current value.
bool XModProcessorParameterBase::parseTimeText (const juce::String& text, float& beats) const
{
    if (timeUnit == nullptr)
        return false;

    double seconds = 0.0;
    double number = 0.0;
    bool ok = false;

    if (timeUnit->displayMode.load() == ohm::mppi::TimeUnit::beats)
    {
        const auto lower = text.toLowerCase();

        // Tested before the single "s", which "ms" contains as well; in the other order
        // milliseconds would be read as seconds.
        if (lower.contains ("ms"))
        {
            ok = readNonNegativeNumber (lower, number);
            seconds = number / 1000.0;
        }
        else if (lower.contains ("s"))
        {
            ok = readNonNegativeNumber (lower, number);
            seconds = number;
        }
        else if (timeUnit->mode == ohm::mppi::TimeUnit::beats)
        {
            // textToTime reports an unreadable fraction through ok, and its result is in seconds
            // like that of the other branches.
            ok = true;
            seconds = timeUnit->textToTime (lower.toRawUTF8(), ok);
        }
        else if (timeUnit->mode == ohm::mppi::TimeUnit::milliseconds)
        {
            ok = readNonNegativeNumber (lower, number);
            seconds = number / 1000.0;
        }
        else
        {
            ok = readNonNegativeNumber (lower, number);
            seconds = number;
        }
    }
    else
    {
        ok = readNonNegativeNumber (text, number);
        seconds = number;
    }

    const double tempo = timeUnit->tempo.load();

    // Written as a negated comparison so that a NaN tempo is refused along with zero and negative
    // ones.
    if (! ok || ! std::isfinite (seconds) || ! (tempo > 0.0))
        return false;

    // Out-of-range times are limited, not refused: at 120 BPM, 200 seconds would be 400 beats and
    // becomes 256, while a typed 0 becomes 1/64.
    beats = float (juce::jlimit (double (shortestTime), double (maximumTime), seconds * tempo / 60.0));
    return true;
}

// Rounds to four decimals of the fraction, which is two decimals of the percentage: 0.125 becomes
// 1250, then 0.125 again, then 12.5.
juce::String XModProcessorParameterBase::percentText (float value)
{
    const float percent = float (int (std::roundf (value * 10000.0f))) / 10000.0f * 100.0f;
    return juce::String (double (percent)) + " %";
}

// Reads the leading number and ignores the sign after it, so "50 %" gives 0.5. Text without a
// number gives 0, and no limit is applied here.
float XModProcessorParameterBase::percentValue (const juce::String& text)
{
    return float (text.getDoubleValue() / 100.0);
}

// The value is truncated, not rounded: 2.9 selects entry 2. The bounds check covers a given name
// list shorter than the parameter's range.
juce::String XModProcessorParameterBase::getShapeText (float value) const
{
    const int index = int (value);
    return juce::isPositiveAndBelow (index, shapeNames.size()) ? shapeNames[index] : juce::String();
}

std::unique_ptr<juce::RangedAudioParameter>
XModProcessorParameterBase::createTimeParameter (const char* suffix, const juce::String& label,
                                                 ProcessorParameterFloat::SharedRange range, float defaultValue) const
{
    // The text-to-value function is passed as null because it needs a pointer to the finished
    // parameter; it is set just below.
    auto parameter = std::make_unique<ModulatorParameterFloat> (
        subParameterId (suffix), destinationName, label, range, defaultValue, juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        [this] (float value, int) { return getTimeText (value); }, nullptr);

    // A typed text that is no time keeps the value it had; the parameter owns the function,
    // so the pointer is valid whenever it runs.
    auto* raw = parameter.get();
    raw->textToValue = [this, raw] (const juce::String& text)
    {
        float beats = 0.0f;
        return parseTimeText (text, beats) ? beats : raw->value.load();
    };

    return parameter;
}

// Both text functions are static conversions without captures, so these parameters do not depend
// on this object's lifetime for their text.
std::unique_ptr<juce::RangedAudioParameter>
XModProcessorParameterBase::createPercentParameter (const char* suffix, const juce::String& label,
                                                    ProcessorParameterFloat::SharedRange range, float defaultValue) const
{
    return std::make_unique<ModulatorParameterFloat> (
        subParameterId (suffix), destinationName, label, range, defaultValue, juce::String(),
        juce::AudioProcessorParameter::genericParameter,
        [] (float value, int) { return percentText (value); },
        [] (const juce::String& text) { return percentValue (text); });
}

} // namespace korvane
