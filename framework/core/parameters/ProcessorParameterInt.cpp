/*
 * Keeps a whole number in host units in an atomic float and converts it to and from the host's
 * 0..1 form on each call. Incoming normalised values are clamped, mapped to the range and snapped;
 * setValue then stores the result and calls valueChanged, while getText runs the same steps and
 * stores nothing. Parameters with equal bounds refer to one shared range.
 */
#include "core/parameters/ProcessorParameterInt.h"

#include "core/parameters/DefaultValueTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace korvane
{

namespace
{
    float clamp01 (float x)
    {
        // A NaN would pass straight through jlimit, as its comparisons are all false, so it is
        // turned into 0 first.
        return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
    }

    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. floor rounds downwards below
    // zero too, so -1.5 splits into -2 and 0.5 and gives -2.
    float roundHalfToEven (float v)
    {
        const auto below = std::floor (v);
        const auto fraction = v - below;

        if (fraction < 0.5f)
            return below;

        if (fraction > 0.5f)
            return below + 1.0f;

        return std::fmod (below, 2.0f) == 0.0f ? below : below + 1.0f;
    }

    // The bounds in ascending order, so that a range given upside down still clamps sanely.
    float lowerBound (float start, float end) { return std::min (start, end); }
    float upperBound (float start, float end) { return std::max (start, end); }

    juce::NormalisableRange<float> buildIntegerRange (int minimum, int maximum)
    {
        auto from0to1 = [] (float start, float end, float x)
        {
            return std::clamp (start + (end - start) * x, lowerBound (start, end), upperBound (start, end));
        };

        auto to0to1 = [] (float start, float end, float v)
        {
            if (end == start || std::isnan (v))
                return 0.0f;

            return std::clamp ((v - start) / (end - start), 0.0f, 1.0f);
        };

        auto snap = [] (float start, float end, float v)
        {
            if (std::isnan (v))
                return lowerBound (start, end);

            return roundHalfToEven (std::clamp (v, lowerBound (start, end), upperBound (start, end)));
        };

        juce::NormalisableRange<float> range (static_cast<float> (minimum), static_cast<float> (maximum),
                                              std::move (from0to1), std::move (to0to1), std::move (snap));
        // The constructor taking functions leaves the interval at 0. Snapping ignores it, but code
        // that reads the interval sees steps of one.
        range.interval = 1.0f;
        return range;
    }

    // Built on first use and never destroyed, so a parameter may refer to its range until the
    // very end; the lock is taken only while parameters are built.
    const juce::NormalisableRange<float>& sharedIntegerRange (int minimum, int maximum)
    {
        using Range = juce::NormalisableRange<float>;
        static auto* const lock = new std::mutex();
        static auto* const ranges = new std::map<std::pair<int, int>, std::unique_ptr<const Range>>();

        const std::lock_guard<std::mutex> guard (*lock);
        // A new pair of bounds inserts an empty pointer, filled below. No entry is ever removed,
        // so the returned reference stays valid after the lock is released.
        auto& range = (*ranges)[{ minimum, maximum }];

        if (range == nullptr)
            range = std::make_unique<const Range> (buildIntegerRange (minimum, maximum));

        return *range;
    }
}

// The range is bound first because value and defaultValue are computed from it. A default of 15
// with bounds 0 and 10 snaps to 10, which makes defaultValue 1.0.
ProcessorParameterInt::ProcessorParameterInt (const juce::String& parameterId,
                                              const juce::String& parameterName,
                                              int minimum,
                                              int maximum,
                                              int defaultHostValue,
                                              const juce::String& parameterLabel,
                                              ValueToText toText,
                                              TextToValue fromText)
    : juce::RangedAudioParameter (juce::ParameterID { parameterId, 1 },
                                  parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (parameterLabel)),
      range (sharedIntegerRange (minimum, maximum)),
      value (range.snapToLegalValue (static_cast<float> (defaultHostValue))),
      defaultValue (range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (defaultHostValue)))),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText))
{
    if (valueToText == nullptr)
        valueToText = [] (int v, int) { return juce::String (v); };

    if (textToValue == nullptr)
        textToValue = [] (const juce::String& text) { return leadingIntValue (text); };
}

ProcessorParameterInt::~ProcessorParameterInt() = default;

float ProcessorParameterInt::getValue() const
{
    // value is public and may have been written directly, so it is snapped again before
    // conversion.
    return range.convertTo0to1 (range.snapToLegalValue (value.load()));
}

void ProcessorParameterInt::setValue (float normalisedValue)
{
    if (locked.load())
        return;

    // With bounds 0 and 10, 0.25 maps to 2.5 and snaps to 2; 0.75 maps to 7.5 and snaps to 8.
    const auto newValue = range.snapToLegalValue (range.convertFrom0to1 (clamp01 (normalisedValue)));
    // Stored before the callback, so an override that reads value sees the new one.
    value.store (newValue);
    valueChanged (static_cast<int> (roundHalfToEven (newValue)));
}

float ProcessorParameterInt::getDefaultValue() const
{
    return defaultValue;
}

int ProcessorParameterInt::getNumSteps() const
{
    // Both ends count, so 0 to 127 gives 128 steps. double keeps the added 1 that float would lose
    // in wide ranges, and the cap keeps the cast within int.
    const auto span = static_cast<double> (std::max (range.end, range.start)) - static_cast<double> (range.start);
    return static_cast<int> (std::min (span + 1.0, static_cast<double> (std::numeric_limits<int>::max())));
}

bool ProcessorParameterInt::isDiscrete() const { return true; }
bool ProcessorParameterInt::isBoolean() const  { return false; }

juce::String ProcessorParameterInt::getText (float normalisedValue, int maximumLength) const
{
    const auto v = range.snapToLegalValue (range.convertFrom0to1 (clamp01 (normalisedValue)));
    return valueToText (static_cast<int> (v), maximumLength);
}

float ProcessorParameterInt::getValueForText (const juce::String& text) const
{
    // A parsed 200 with bounds 0 and 127 snaps to 127 and returns 1.0.
    return range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (textToValue (text))));
}

const juce::NormalisableRange<float>& ProcessorParameterInt::getNormalisableRange() const
{
    return range;
}

void ProcessorParameterInt::valueChanged (int) {}

} // namespace korvane
