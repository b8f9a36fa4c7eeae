/*
 * Converts the low-pass knobs between their 0..1 position and text, picking the formula by slope
 * mode. Cutoff runs on an exponential scale from 20 Hz, so cutoffText uses fastExp and cutoffValue
 * undoes it with fastLog.
 */
#include "dunmoor/parameters/FilterTexts.h"

#include "dunmoor/parameters/NumberFormat.h"
#include "dunmoor/parameters/ValueTexts.h"

#include "core/parameters/ParameterMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dunmoor::FilterTexts
{

namespace
{
    constexpr float lnThousand = 6.9077554f;
    constexpr float inverseLnThousand = 0.14476483f;
}

float fastLog (float y)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &y, sizeof (bits));

    const auto exponent = static_cast<int> ((bits >> 23) & 0xffu) - 127;
    // The sign bit is kept, so y must be positive for a meaningful result.
    bits = (bits & 0x807fffffu) | 0x3f800000u;   // the exponent of 1.0: 1 <= m < 2

    float mantissa = 0.0f;
    std::memcpy (&mantissa, &bits, sizeof (mantissa));

    const auto m = static_cast<double> (mantissa);
    const auto ln = (((0.44717955 - 0.056570851 * m) * m - 1.4699568) * m + 2.8212026) * m - 1.7417939
                  + 0.6931471806 * exponent;
    return static_cast<float> (ln);
}

juce::String cutoffText (float value, bool slope24dB)
{
    const auto exponent = slope24dB ? lnThousand * value
                                    : (0.241f * value + 0.254f) * lnThousand;
    const auto hertz = 20.0f * korvane::fastExp (exponent);
    // In 24 dB mode the scale reaches 20 * 1000 = 20000 Hz, so positions above about 0.926 show
    // the cap.
    return juce::String (static_cast<int> (std::min (hertz, 12000.0f))) + " Hz";
}

float cutoffValue (const juce::String& text, bool slope24dB)
{
    const auto hertz = static_cast<float> (std::clamp (NumberFormat::leadingNumber (text), 20.0, 20000.0));
    const auto position = fastLog (hertz * 0.05f) * inverseLnThousand;

    if (slope24dB)
        return position;

    // Typed values beyond the narrower 12 dB range land on an end: 20 Hz gives -0.254 / 0.241,
    // clamped to 0.
    return std::clamp ((position - 0.254f) / 0.241f, 0.0f, 1.0f);
}

juce::String envelopeAmountText (float value, bool slope24dB)
{
    return slope24dB ? ValueTexts::bipolarPercentText (value) : ValueTexts::percentText (value);
}

float envelopeAmountValue (const juce::String& text, bool slope24dB)
{
    return slope24dB ? ValueTexts::bipolarPercentValue (text) : ValueTexts::percentValue (text);
}

} // namespace Dunmoor::FilterTexts
