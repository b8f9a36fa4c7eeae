#include "gui/shared/TypedNumber.h"

namespace korvane::gui
{
namespace
{
bool isOneDecimalNumber (const juce::String& text)
{
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    bool point = false;

    for (; ! p.isEmpty(); ++p)
    {
        if (juce::CharacterFunctions::isDigit (*p))
            ++digits;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
    }

    if (digits == 0)
        return false;

    return p.isEmpty();
}
} // namespace

std::optional<double> parseTypedNumber (const juce::String& typed)
{
    // Exponents would need the letter e, which goes with the units.
    const auto withoutLetters = typed.removeCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").trim();

    if (! isOneDecimalNumber (withoutLetters))
        return std::nullopt;

    return withoutLetters.getDoubleValue();
}

bool applyTypedNumber (juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    const auto number = parseTypedNumber (typed);

    if (! number.has_value())
        return false;

    // The parameter's own parser reads the number in its units (a percentage, a time).
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (juce::String (*number)));
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
    return true;
}

} // namespace korvane::gui
