#pragma once

#include "velotone/engine/Sample.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velotone
{

/** One key and velocity region of an instrument and the sample it plays. */
struct Zone
{
    std::shared_ptr<const Sample> sample;
    int lowKey = 0;
    int highKey = 127;
    int lowVelocity = 1;
    int highVelocity = 127;
    int rootKey = 60;
    float tuneCents = 0.0f;
};

/** An instrument: its zones and a table from (key, velocity) to the zone that plays there,
    the first zone listed winning where zones overlap.

    Immutable once built (message thread); the audio thread looks notes up without locking. */
class Instrument final
{
public:
    /** One zone per key and velocity cell: more could never all be played. */
    static constexpr std::size_t maximumZones = 128 * 128;

    Instrument (juce::String instrumentName, std::vector<Zone> instrumentZones);

    /** The zone for this note, or null where no zone covers it. */
    const Zone* find (int key, int velocity) const noexcept
    {
        if (key < 0 || key > 127 || velocity < 1 || velocity > 127)
            return nullptr;

        const auto index = table[static_cast<std::size_t> (key * 128 + velocity)];
        return index < 0 ? nullptr : &zones[static_cast<std::size_t> (index)];
    }

    const juce::String& getName() const noexcept { return name; }
    const std::vector<Zone>& getZones() const noexcept { return zones; }

private:
    juce::String name;
    std::vector<Zone> zones;
    std::array<std::int16_t, 128 * 128> table;
};

inline constexpr std::uint32_t maximumMapBytes = 1024 * 1024;

/** One line of an instrument map: the zone and the entry name of its AIFF sample. */
struct MapZone
{
    Zone zone;
    juce::String sampleEntry;
};

/** Reads an instrument map: the line "0.1", then one line per zone,
    "lowKey highKey lowVelocity highVelocity rootKey tuneCents sample entry name".
    Lines that do not parse, whose ranges are empty or outside 0 ... 127, or whose sample name
    is longer than any container entry's, are skipped; a missing version line, a text larger
    than maximumMapBytes or more than Instrument::maximumZones zones throw kvl::Exception. */
std::vector<MapZone> parseInstrumentMap (const void* data, std::size_t size);

/** The text of an instrument map (used by the library tool and tests). */
juce::String writeInstrumentMap (const std::vector<MapZone>& zones);

} // namespace velotone
