/*
 * Maps a normalised 0..1 position to a parameter value and back, for juce::NormalisableRange
 * objects that display and automate it. Each curve is a pair of free functions that must stay
 * exact inverses, since a range calls one for each direction. The range builders at the end attach
 * the pairs to their ends. Nothing here keeps state.
 */
#include "dunmoor/parameters/RangeConversions.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::RangeConversions
{

namespace
{
    constexpr double ln16 = 2.772588722239781;

    double limit01 (double x)
    {
        return std::isnan (x) ? 0.0 : std::clamp (x, 0.0, 1.0);
    }
}

float gainCurveFrom0to1 (float, float rangeEnd, float normalised)
{
    // At p = 0.5, 16^p is 4, so the result is 3/15 = 0.2 of rangeEnd; gainCurveTo0to1 turns that
    // ratio back into ln 4 / ln 16 = 0.5.
    const auto p = static_cast<double> (normalised);
    return static_cast<float> ((std::exp (p * ln16) - 1.0) / (std::exp (ln16) - 1.0) * static_cast<double> (rangeEnd));
}

float gainCurveTo0to1 (float, float rangeEnd, float value)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative ends,
    // before the division below.
    if (! (rangeEnd > 0.0f))
        return 0.0f;

    // Below 0 the logarithm has no value; such a gain is silence, the bottom of the travel.
    const auto ratio = std::max (0.0, static_cast<double> (value) / static_cast<double> (rangeEnd));
    return static_cast<float> (std::log (15.0 * ratio + 1.0) / ln16);
}

float logRangeFrom0to1 (float rangeStart, float rangeEnd, float normalised)
{
    if (! (normalised > 0.0f))
        return rangeStart;

    // Returning the end itself avoids the rounding of the exp and log round trip.
    if (normalised >= 1.0f)
        return rangeEnd;

    const auto lnStart = std::log (static_cast<double> (rangeStart));
    const auto lnEnd = std::log (static_cast<double> (rangeEnd));
    // Equal steps multiply the value by equal factors: 20 to 20000 at 0.5 gives about 632.
    const auto v = static_cast<float> (std::exp (lnStart + static_cast<double> (normalised) * (lnEnd - lnStart)));
    // Rounding to float can land a hair outside the ends. The clamp needs rangeStart to be no
    // greater than rangeEnd.
    return std::clamp (v, rangeStart, rangeEnd);
}

float logRangeTo0to1 (float rangeStart, float rangeEnd, float value)
{
    if (! (value > 0.0f))
        return 0.0f;

    const auto lnStart = std::log (static_cast<double> (rangeStart));
    const auto lnEnd = std::log (static_cast<double> (rangeEnd));
    // Values outside the range end at 0 or 1, and the 0/0 of a range with equal ends becomes 0
    // through the NaN test in limit01.
    return static_cast<float> (limit01 ((std::log (static_cast<double> (value)) - lnStart) / (lnEnd - lnStart)));
}

float invertedLogRangeFrom0to1 (float rangeStart, float rangeEnd, float normalised)
{
    return logRangeFrom0to1 (rangeStart, rangeEnd, 1.0f - normalised);
}

float invertedLogRangeTo0to1 (float rangeStart, float rangeEnd, float value)
{
    // A value of zero or below gives 1 here, the rangeStart end of the travel.
    return 1.0f - logRangeTo0to1 (rangeStart, rangeEnd, value);
}

juce::NormalisableRange<float> linearRange (float start, float end)
{
    // Interval 0 means no snapping and skew 1 means a straight line.
    return { start, end, 0.0f, 1.0f };
}

juce::NormalisableRange<float> gainCurveRange (float end)
{
    // The start is fixed at 0 because the gain functions ignore their rangeStart argument.
    return { 0.0f, end, gainCurveFrom0to1, gainCurveTo0to1 };
}

juce::NormalisableRange<float> logRange (float start, float end)
{
    return { start, end, logRangeFrom0to1, logRangeTo0to1 };
}

juce::NormalisableRange<float> invertedLogRange (float start, float end)
{
    return { start, end, invertedLogRangeFrom0to1, invertedLogRangeTo0to1 };
}

} // namespace Dunmoor::RangeConversions
