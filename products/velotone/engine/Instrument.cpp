#include "velotone/engine/Instrument.h"

#include "velotone/kvl/Exception.h"

#include <cmath>

namespace velotone
{

Instrument::Instrument (juce::String instrumentName, std::vector<Zone> instrumentZones)
    : name (std::move (instrumentName)), zones (std::move (instrumentZones))
{
    table.fill (-1);
    const auto count = std::min<std::size_t> (zones.size(), 32767);

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& z = zones[i];

        if (z.sample == nullptr)
            continue;

        for (int key = std::max (0, z.lowKey); key <= std::min (127, z.highKey); ++key)
            for (int velocity = std::max (1, z.lowVelocity); velocity <= std::min (127, z.highVelocity); ++velocity)
                if (auto& cell = table[static_cast<std::size_t> (key * 128 + velocity)]; cell < 0)
                    cell = static_cast<std::int16_t> (i);
    }
}

std::vector<MapZone> parseInstrumentMap (const void* data, std::size_t size)
{
    constexpr std::size_t maximumSize = 1024 * 1024;

    if (size > maximumSize)
        throw kvl::Exception ("Instrument map too large", "VelotoneInstrument", __LINE__, kvl::errorCodes::badFormat);

    const auto lines = juce::StringArray::fromLines (juce::String::createStringFromData (data, static_cast<int> (size)));

    if (lines.isEmpty() || lines[0].trim() != "0.1")
        throw kvl::Exception ("Unknown instrument map version", "VelotoneInstrument", __LINE__, kvl::errorCodes::badFormat);

    std::vector<MapZone> result;

    for (int i = 1; i < lines.size(); ++i)
    {
        auto rest = lines[i].trim();
        int numbers[6] {};
        bool valid = true;

        for (auto& number : numbers)
        {
            const auto word = rest.upToFirstOccurrenceOf (" ", false, false);
            rest = rest.fromFirstOccurrenceOf (" ", false, false).trimStart();

            if (word.isEmpty() || ! word.substring (word.startsWithChar ('-') ? 1 : 0).containsOnly ("0123456789") || word.length() > 6)
            {
                valid = false;
                break;
            }

            number = word.getIntValue();
        }

        const auto inNoteRange = [] (int v) { return v >= 0 && v <= 127; };

        if (! valid || rest.isEmpty() || ! inNoteRange (numbers[0]) || ! inNoteRange (numbers[1]) || numbers[0] > numbers[1]
            || numbers[2] < 1 || numbers[3] > 127 || numbers[2] > numbers[3] || ! inNoteRange (numbers[4])
            || std::abs (numbers[5]) > 1200)
            continue;

        MapZone row;
        row.zone.lowKey = numbers[0];
        row.zone.highKey = numbers[1];
        row.zone.lowVelocity = numbers[2];
        row.zone.highVelocity = numbers[3];
        row.zone.rootKey = numbers[4];
        row.zone.tuneCents = static_cast<float> (numbers[5]);
        row.sampleEntry = rest;
        result.push_back (std::move (row));
    }

    return result;
}

juce::String writeInstrumentMap (const std::vector<MapZone>& zones)
{
    juce::String text ("0.1\n");

    for (const auto& row : zones)
    {
        const auto& z = row.zone;
        text << z.lowKey << " " << z.highKey << " " << z.lowVelocity << " " << z.highVelocity << " " << z.rootKey
             << " " << juce::roundToInt (z.tuneCents) << " " << row.sampleEntry << "\n";
    }

    return text;
}

} // namespace velotone
