/*
 * Converts a patch to and from text: a version line, then one id:value line for each value that is
 * set. Parsing skips a line with an unknown id or a malformed number and reads on, while oversized
 * text or a wrong version throws. Unset values are not written, so a patch may cover only some
 * parameters.
 */
#include "velotone/engine/PatchFile.h"

#include "velotone/kvl/Exception.h"

#include <cmath>

namespace velotone
{
namespace
{
    constexpr const char* unitName = "VelotonePatch";

    // Any parameter other than layerAInstrument maps to layer b, so callers must first check that
    // the kind is text.
    std::size_t textIndex (EngineParameter p)
    {
        return p == EngineParameter::layerAInstrument ? indexOf (Layer::a) : indexOf (Layer::b);
    }

    /** A plain decimal number, nothing before or after it. */
    std::optional<float> parseNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();

        // The character filter keeps out words such as nan and inf; the finite test below refuses
        // a result that overflowed.
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
            return std::nullopt;

        const auto value = trimmed.getDoubleValue();

        if (! std::isfinite (value))
            return std::nullopt;

        return static_cast<float> (value);
    }
} // namespace

Patch parsePatch (const void* data, std::size_t size)
{
    if (size > Patch::maximumSize)
        throw kvl::Exception ("Patch file too large", unitName, __LINE__, kvl::errorCodes::badFormat);

    const auto text = juce::String::createStringFromData (data, static_cast<int> (size));
    auto lines = juce::StringArray::fromLines (text);

    if (lines.isEmpty() || lines[0].trim() != Patch::version)
        throw kvl::Exception ("Unknown patch version", unitName, __LINE__, kvl::errorCodes::badFormat);

    Patch patch;

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto& line = lines.getReference (i);
        const auto colon = line.indexOfChar (':');

        // Skips a line with no colon as well as one with nothing before it.
        if (colon <= 0)
            continue;

        const auto idText = line.substring (0, colon).trim();

        if (! idText.containsOnly ("0123456789") || idText.length() > 6)
            continue;

        const auto* row = findByDecimalId (idText.getIntValue());

        if (row == nullptr)
            continue;

        const auto valueText = line.substring (colon + 1);

        if (row->kind == ParameterKind::text)
        {
            // An empty value is stored as an empty name, which differs from unset: the loader then
            // empties the layer.
            patch.instruments[textIndex (row->parameter)] = valueText.trim();
            continue;
        }

        if (const auto value = parseNumber (valueText))
        {
            auto v = juce::jlimit (row->minimum, row->maximum, *value);

            // Toggles are stored as exactly 0 or 1: 0.5 becomes 1 and 0.49 becomes 0.
            if (row->kind == ParameterKind::toggle)
                v = v >= 0.5f ? 1.0f : 0.0f;

            patch.set (row->parameter, v);
        }
    }

    return patch;
}

juce::String writePatch (const Patch& patch)
{
    juce::String text (Patch::version);
    text << "\n";

    for (const auto& row : engineParameters)
    {
        if (row.kind == ParameterKind::text)
        {
            if (const auto& name = patch.instruments[textIndex (row.parameter)])
                text << row.decimalId << ":" << *name << "\n";

            continue;
        }

        // Nine significant digits are enough for a float to read back as the same value.
        if (const auto& value = patch.get (row.parameter))
            text << row.decimalId << ":" << juce::String::formatted ("%.9g", static_cast<double> (*value)) << "\n";
    }

    return text;
}

} // namespace velotone
