/*
 * Turns a list of zones into a lookup table with one cell per key and velocity, and converts such
 * lists to and from instrument map text. The constructor fills cells in list order and does not
 * refill a taken one, which is how the earlier zone wins an overlap. Cells hold indices into the
 * zone vector, so its order must not change after construction. Parsed rows carry an entry name
 * but a null sample; the loader has to fill that in, because a zone without a sample gets no
 * cells.
 */
#include "velotone/engine/Instrument.h"

#include "velotone/kvl/CPTFile.h"
#include "velotone/kvl/Exception.h"

#include <cmath>
#include <utility>

namespace velotone
{

Instrument::Instrument (juce::String instrumentName, std::vector<Zone> instrumentZones)
    : name (std::move (instrumentName)), zones (std::move (instrumentZones))
{
    table.fill (-1);
    // Indices up to 16383 fit the table's 16-bit cells; zones past the limit stay in the vector
    // but get no cell.
    const auto count = std::min<std::size_t> (zones.size(), maximumZones);

    // Per key, a free velocity at or above each velocity (128: none), so that a cell an
    // earlier zone took is skipped at once and building stays linear in the zones.
    std::uint8_t nextFree[128][129];

    for (auto& key : nextFree)
        for (int v = 0; v < 129; ++v)
            key[v] = static_cast<std::uint8_t> (v);

    // Follows the links to the first free velocity, then points each link it passed straight at
    // that result, so later searches are short. With 60 linked to 61 and 61 to 62, which is free,
    // a search from 60 returns 62 and relinks 60 to 62.
    const auto findFree = [] (std::uint8_t* next, int velocity) {
        auto root = static_cast<std::uint8_t> (velocity);

        while (next[root] != root)
            root = next[root];

        for (auto v = static_cast<std::uint8_t> (velocity); next[v] != root;)
            v = std::exchange (next[v], root);

        return static_cast<int> (root);
    };

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& z = zones[i];

        if (z.sample == nullptr)
            continue;

        // A zone that starts above 127 is clamped to 128, the end marker, so the loop below fills
        // nothing and no search leaves the array.
        const auto lowVelocity = juce::jlimit (1, 128, z.lowVelocity);
        const auto highVelocity = std::min (127, z.highVelocity);

        for (int key = std::max (0, z.lowKey); key <= std::min (127, z.highKey); ++key)
        {
            auto* next = nextFree[key];
            auto* cells = table.data() + key * 128;

            for (int velocity = findFree (next, lowVelocity); velocity <= highVelocity; velocity = findFree (next, velocity + 1))
            {
                cells[velocity] = static_cast<std::int16_t> (i);
                // A taken cell links to its upper neighbour. After a zone has filled 1 to 64, one
                // covering 50 to 127 starts at 65.
                next[velocity] = static_cast<std::uint8_t> (velocity + 1);
            }
        }
    }
}

std::vector<MapZone> parseInstrumentMap (const void* data, std::size_t size)
{
    if (size > maximumMapBytes)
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
            // Six numbers are cut off the front; what remains is the entry name, which may itself
            // contain spaces.
            const auto word = rest.upToFirstOccurrenceOf (" ", false, false);
            rest = rest.fromFirstOccurrenceOf (" ", false, false).trimStart();

            // The length limit of six characters keeps the value well inside the range of int.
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

        // No container entry has a longer name: the line cannot name a sample.
        if (static_cast<std::size_t> (rest.getNumBytesAsUTF8()) > kvl::CPTFile::maximumNameBytes)
            continue;

        // Tested only when another valid row arrives, so a map with exactly the maximum number of
        // zones is accepted and skipped lines do not count.
        if (result.size() == Instrument::maximumZones)
            throw kvl::Exception ("Instrument map has more zones than an instrument holds", "VelotoneInstrument", __LINE__,
                                  kvl::errorCodes::badFormat);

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
        // The parser takes whole cents only, so the tuning is rounded: 12.4 is written as 12.
        text << z.lowKey << " " << z.highKey << " " << z.lowVelocity << " " << z.highVelocity << " " << z.rootKey
             << " " << juce::roundToInt (z.tuneCents) << " " << row.sampleEntry << "\n";
    }

    return text;
}

} // namespace velotone
