/*
 * Reads a SoundFont 2 file into memory and flattens one preset at a time into zones that carry
 * their own frames. parse cuts the RIFF chunks into record tables and checks their indices, and
 * zonesOf relies on those checks when it follows a preset through its zones and instruments to the
 * sample headers. The samples pointer aims into bytes, so that block must stay in place and
 * unchanged. Malformed structure throws, while a zone that cannot be used is left out.
 */
#include "velotone-library/SoundFont.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace velotone::tools
{
namespace
{
    // Operator numbers of the SoundFont 2 format, used directly as array indices. generatorCount
    // is the size of that array, so an operator added here must be below it.
    enum GeneratorType : std::uint16_t
    {
        startAddrsOffset = 0,
        endAddrsOffset = 1,
        startloopAddrsOffset = 2,
        endloopAddrsOffset = 3,
        startAddrsCoarseOffset = 4,
        endAddrsCoarseOffset = 12,
        instrumentGenerator = 41,
        keyRange = 43,
        velRange = 44,
        startloopAddrsCoarseOffset = 45,
        endloopAddrsCoarseOffset = 50,
        coarseTune = 51,
        fineTune = 52,
        sampleID = 53,
        sampleModes = 54,
        overridingRootKey = 58,
        generatorCount = 61
    };

    // Single bits of the header's type word, tested with masks and not compared as whole values.
    enum SampleType
    {
        monoSample = 1,
        rightSample = 2,
        leftSample = 4
    };

    [[noreturn]] void fail (const std::string& what) { throw std::runtime_error ("SoundFont: " + what); }

    // The top byte is widened before its shift, because 128 or more shifted by 24 would run into
    // the sign bit of an int.
    std::uint32_t le32 (const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t> (p[3]) << 24); }
    std::uint16_t le16 (const std::uint8_t* p) { return static_cast<std::uint16_t> (p[0] | (p[1] << 8)); }

    juce::String name20 (const std::uint8_t* p)
    {
        // A name may fill all 20 bytes without a terminating null, so the search is bounded.
        const auto length = static_cast<int> (std::find (p, p + 20, 0) - p);
        return juce::String (juce::CharPointer_ASCII (reinterpret_cast<const char*> (p)), static_cast<size_t> (length)).trim();
    }

    struct Span
    {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    /** The sub-chunks of a chunk body, by id; for LIST chunks the key is the list type. */
    std::vector<std::pair<std::string, Span>> chunksOf (Span body)
    {
        std::vector<std::pair<std::string, Span>> result;
        std::size_t at = 0;

        while (at + 8 <= body.size)
        {
            std::string id (reinterpret_cast<const char*> (body.data + at), 4);
            const auto size = le32 (body.data + at + 4);

            // The subtraction cannot wrap, because the loop condition has made sure that the 8
            // header bytes fit.
            if (size > body.size - at - 8)
                fail ("chunk " + id + " exceeds its parent");

            Span span { body.data + at + 8, size };

            // A LIST body starts with its four-letter type. Stepping over it makes the span begin
            // at the first inner chunk, ready for another call of chunksOf.
            if (id == "LIST")
            {
                if (size < 4)
                    fail ("short LIST");
                id = std::string (reinterpret_cast<const char*> (span.data), 4);
                span = { span.data + 4, size - 4 };
            }

            result.emplace_back (id, span);
            // RIFF pads odd chunks to an even length: a 5-byte chunk at 0 puts the next header at
            // 14.
            at += 8 + size + (size & 1u);
        }

        return result;
    }

    Span find (const std::vector<std::pair<std::string, Span>>& chunks, const std::string& id)
    {
        for (const auto& [name, span] : chunks)
            if (name == id)
                return span;

        fail ("missing chunk " + id);
    }

    template <typename Record, typename Read>
    std::vector<Record> records (Span span, std::size_t recordSize, Read read)
    {
        // At least one record is required, since parse takes size() - 1 of the bag tables as a
        // limit.
        if (span.size % recordSize != 0 || span.size / recordSize < 1)
            fail ("bad record table");

        std::vector<Record> result;
        for (std::size_t i = 0; i < span.size / recordSize; ++i)
            result.push_back (read (span.data + i * recordSize));
        return result;
    }

    using Generators = std::array<std::optional<std::uint16_t>, generatorCount>;

    /** The generators of one zone (bag index), laid over a base set (the global zone). */
    Generators zoneGenerators (const std::vector<std::uint16_t>& bagStarts, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& generators,
                               std::size_t bag, Generators base)
    {
        // The next bag's start is this one's end, so bag + 1 must exist; zonesOf stops before the
        // terminal bag.
        const auto from = bagStarts[bag];
        const auto to = bagStarts[bag + 1];

        if (from > to || to > generators.size())
            fail ("bad zone");

        // A later generator of the same type replaces an earlier one, and types from
        // generatorCount up are ignored. base is a copy, so the caller's global set stays as it
        // was.
        for (auto g = from; g < to; ++g)
            if (generators[g].first < generatorCount)
                base[generators[g].first] = generators[g].second;

        return base;
    }

    // Amounts are stored unsigned and read here as two's complement: 0xFFF6 gives -10. The
    // fallback applies when neither the zone nor its global set has the generator.
    int signedAmount (const Generators& g, GeneratorType type, int fallback = 0)
    {
        return g[type] ? static_cast<std::int16_t> (*g[type]) : fallback;
    }

    std::pair<int, int> range (const Generators& g, GeneratorType type)
    {
        if (! g[type])
            return { 0, 127 };
        // The low byte is the lower bound and the high byte the upper: 0x4830 gives 48 to 72.
        return { *g[type] & 0xff, *g[type] >> 8 };
    }
} // namespace

SoundFont::SoundFont (const juce::File& file)
{
    if (! file.loadFileAsData (bytes))
        fail ("cannot read " + file.getFullPathName().toStdString());
    parse (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}

// The block takes a copy, so the caller's memory need not outlive this call.
SoundFont::SoundFont (const void* data, std::size_t size) : bytes (data, size)
{
    parse (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}

void SoundFont::parse (const std::uint8_t* data, std::size_t size)
{
    if (size < 12 || std::memcmp (data, "RIFF", 4) != 0 || std::memcmp (data + 8, "sfbk", 4) != 0)
        fail ("not a SoundFont");

    // The size counts from byte 8 and so includes the "sfbk" mark: a 1000-byte file can state at
    // most 992, which leaves 988 bytes of chunks. Bytes after the stated size are ignored.
    const auto riffSize = le32 (data + 4);
    if (riffSize < 4 || riffSize > size - 8)
        fail ("RIFF size exceeds the file");

    const auto top = chunksOf ({ data + 12, riffSize - 4 });
    const auto sdta = chunksOf (find (top, "sdta"));
    const auto smpl = find (sdta, "smpl");
    samples = reinterpret_cast<const std::int16_t*> (smpl.data); // little-endian host assumed, as the file is
    sampleCount = smpl.size / 2;

    const auto pdta = chunksOf (find (top, "pdta"));

    presets = records<Preset> (find (pdta, "phdr"), 38, [] (const std::uint8_t* p) {
        return Preset { name20 (p), le16 (p + 20), le16 (p + 22), le16 (p + 24) };
    });
    instruments = records<InstrumentRecord> (find (pdta, "inst"), 22, [] (const std::uint8_t* p) {
        return InstrumentRecord { name20 (p), le16 (p + 20) };
    });
    // Of each bag only the generator index is kept; the second word points to modulators, which
    // are not read.
    presetBags = records<Bag> (find (pdta, "pbag"), 4, [] (const std::uint8_t* p) { return Bag { le16 (p) }; });
    instrumentBags = records<Bag> (find (pdta, "ibag"), 4, [] (const std::uint8_t* p) { return Bag { le16 (p) }; });
    presetGenerators = records<Generator> (find (pdta, "pgen"), 4, [] (const std::uint8_t* p) { return Generator { le16 (p), le16 (p + 2) }; });
    instrumentGenerators = records<Generator> (find (pdta, "igen"), 4, [] (const std::uint8_t* p) { return Generator { le16 (p), le16 (p + 2) }; });
    sampleHeaders = records<SampleHeader> (find (pdta, "shdr"), 46, [] (const std::uint8_t* p) {
        return SampleHeader { name20 (p), le32 (p + 20), le32 (p + 24), le32 (p + 28), le32 (p + 32), le32 (p + 36),
                              p[40], static_cast<std::int8_t> (p[41]), le16 (p + 42), le16 (p + 44) };
    });

    // Each table ends with a terminal record; bag indices must rise within their tables.
    const auto checkRising = [] (auto& table, std::size_t limit, auto indexOf) {
        // Equal neighbours pass and mean an empty range. An index may reach the limit itself, the
        // terminal bag or one past the last generator, because it also serves as the end of the
        // range before it.
        for (std::size_t i = 0; i + 1 < table.size(); ++i)
            if (indexOf (table[i]) > indexOf (table[i + 1]) || static_cast<std::size_t> (indexOf (table[i + 1])) > limit)
                fail ("bad index table");
    };
    checkRising (presets, presetBags.size() - 1, [] (const Preset& p) { return p.bag; });
    checkRising (instruments, instrumentBags.size() - 1, [] (const InstrumentRecord& i) { return i.bag; });
    checkRising (presetBags, presetGenerators.size(), [] (const Bag& b) { return static_cast<int> (b.generator); });
    checkRising (instrumentBags, instrumentGenerators.size(), [] (const Bag& b) { return static_cast<int> (b.generator); });
}

const SoundFont::Preset* SoundFont::findPreset (int bank, int program) const
{
    // Stops before the terminal record, so a preset that is found always has a successor, whose
    // bag index ends its range.
    for (std::size_t i = 0; i + 1 < presets.size(); ++i)
        if (presets[i].bank == bank && presets[i].program == program)
            return &presets[i];
    return nullptr;
}

juce::String SoundFont::presetName (int bank, int program) const
{
    const auto* preset = findPreset (bank, program);
    return preset != nullptr ? preset->name : juce::String();
}

// Walks two levels: a preset zone names an instrument, and an instrument zone names a sample. Key
// and velocity ranges are intersected on the way down and tunings are added. An absent preset
// gives an empty vector. The frames are copies, so a caller may move them out.
std::vector<SoundFontZone> SoundFont::zonesOf (int bank, int program) const
{
    std::vector<SoundFontZone> result;
    const auto* preset = findPreset (bank, program);

    if (preset == nullptr)
        return result;

    std::vector<std::uint16_t> presetBagStarts, instrumentBagStarts;
    for (const auto& b : presetBags) presetBagStarts.push_back (b.generator);
    for (const auto& b : instrumentBags) instrumentBagStarts.push_back (b.generator);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pgens, igens;
    for (const auto& g : presetGenerators) pgens.emplace_back (g.oper, g.amount);
    for (const auto& g : instrumentGenerators) igens.emplace_back (g.oper, g.amount);

    const auto presetIndex = static_cast<std::size_t> (preset - presets.data());
    const auto firstBag = static_cast<std::size_t> (preset->bag);
    const auto lastBag = static_cast<std::size_t> (presets[presetIndex + 1].bag);
    Generators presetGlobal {};

    for (auto bag = firstBag; bag < lastBag; ++bag)
    {
        const auto pz = zoneGenerators (presetBagStarts, pgens, bag, presetGlobal);

        // A zone without an instrument is the global one if it comes first, and its generators
        // then underlie the zones after it. In a later place it has no effect.
        if (! pz[instrumentGenerator])
        {
            if (bag == firstBag)
                presetGlobal = pz;
            continue;
        }

        const auto instrumentIndex = static_cast<std::size_t> (*pz[instrumentGenerator]);
        // The terminal record is not an instrument, and the record after the chosen one is read
        // below for the end of its bags.
        if (instrumentIndex + 1 >= instruments.size())
            fail ("preset names a missing instrument");

        const auto [presetLowKey, presetHighKey] = range (pz, keyRange);
        const auto [presetLowVel, presetHighVel] = range (pz, velRange);
        const auto presetTune = signedAmount (pz, coarseTune) * 100 + signedAmount (pz, fineTune);

        const auto iFirst = static_cast<std::size_t> (instruments[instrumentIndex].bag);
        const auto iLast = static_cast<std::size_t> (instruments[instrumentIndex + 1].bag);
        Generators instrumentGlobal {};

        for (auto ibag = iFirst; ibag < iLast; ++ibag)
        {
            const auto iz = zoneGenerators (instrumentBagStarts, igens, ibag, instrumentGlobal);

            // The same rule one level down, with the sample in the instrument's place; the global
            // set starts empty for each preset zone.
            if (! iz[sampleID])
            {
                if (ibag == iFirst)
                    instrumentGlobal = iz;
                continue;
            }

            const auto sampleIndex = static_cast<std::size_t> (*iz[sampleID]);
            if (sampleIndex + 1 >= sampleHeaders.size())
                fail ("zone names a missing sample");

            const auto& header = sampleHeaders[sampleIndex];
            if ((header.type & 0x8000) != 0 || (header.type & rightSample) != 0)
                continue; // ROM samples cannot be read; right halves come with their left partner

            auto [lowKey, highKey] = range (iz, keyRange);
            auto [lowVel, highVel] = range (iz, velRange);
            // Instrument keys 36 to 72 within preset keys 60 to 127 leave 60 to 72. Velocity
            // starts at 1, because a MIDI note-on with velocity 0 is a note-off.
            lowKey = std::max (lowKey, presetLowKey);
            highKey = std::min (highKey, presetHighKey);
            lowVel = std::max ({ lowVel, presetLowVel, 1 });
            highVel = std::min (highVel, presetHighVel);
            if (lowKey > highKey || lowVel > highVel)
                continue;

            // A coarse step is 32768 frames, so fine -10 with coarse 1 gives 32758. Signed 64-bit
            // sums let the check below catch positions before the start or past the end.
            const auto offset = [&] (GeneratorType fine, GeneratorType coarse) {
                return static_cast<std::int64_t> (signedAmount (iz, fine)) + 32768 * static_cast<std::int64_t> (signedAmount (iz, coarse));
            };
            const auto start = static_cast<std::int64_t> (header.start) + offset (startAddrsOffset, startAddrsCoarseOffset);
            const auto end = static_cast<std::int64_t> (header.end) + offset (endAddrsOffset, endAddrsCoarseOffset);
            const auto loopStart = static_cast<std::int64_t> (header.loopStart) + offset (startloopAddrsOffset, startloopAddrsCoarseOffset);
            const auto loopEnd = static_cast<std::int64_t> (header.loopEnd) + offset (endloopAddrsOffset, endloopAddrsCoarseOffset);

            if (start < 0 || end <= start || static_cast<std::size_t> (end) > sampleCount || header.rate < 1000)
                continue;

            const SampleHeader* partner = nullptr;
            // The + 1 keeps the terminal header out. The partner must be marked as a right half
            // and lie within the sample data; otherwise the left half becomes a mono zone.
            if ((header.type & leftSample) != 0 && static_cast<std::size_t> (header.link) + 1 < sampleHeaders.size())
                if (const auto& p = sampleHeaders[static_cast<std::size_t> (header.link)]; (p.type & rightSample) != 0 && p.end > p.start && p.end <= sampleCount)
                    partner = &p;

            SoundFontZone zone;
            zone.lowKey = lowKey;
            zone.highKey = highKey;
            zone.lowVelocity = lowVel;
            zone.highVelocity = highVel;
            // -1 stands for no override, so an overriding key of 0 still counts.
            const auto root = signedAmount (iz, overridingRootKey, -1);
            zone.rootKey = juce::jlimit (0, 127, root >= 0 ? root : header.originalPitch);
            // Coarse tuning is in semitones, the rest in cents. Coarse -1, fine 30 and correction
            // 5 without preset tuning give -65, which addInstrument turns into a root one key
            // higher and 35 cents.
            zone.tuneCents = presetTune + signedAmount (iz, coarseTune) * 100 + signedAmount (iz, fineTune) + header.correction;
            zone.sampleRate = header.rate;
            zone.sampleName = header.name;
            zone.numChannels = partner != nullptr ? 2 : 1;

            auto frames = static_cast<std::size_t> (end - start);
            // The shorter half sets the length, so neither channel is read past its end.
            if (partner != nullptr)
                frames = std::min (frames, static_cast<std::size_t> (partner->end - partner->start));

            zone.frames.reserve (frames * static_cast<std::size_t> (zone.numChannels));
            for (std::size_t i = 0; i < frames; ++i)
            {
                zone.frames.push_back (samples[static_cast<std::size_t> (start) + i]);
                if (partner != nullptr)
                    zone.frames.push_back (samples[partner->start + i]);
            }

            const auto mode = signedAmount (iz, sampleModes) & 3;
            // Modes 1 and 3 both count as looped. The loop must lie within the copied frames, or
            // the zone plays as a one-shot; loopEnd is exclusive and may equal their end.
            zone.looped = (mode == 1 || mode == 3) && loopStart >= start && loopEnd > loopStart && loopEnd <= start + static_cast<std::int64_t> (frames);
            if (zone.looped)
            {
                // Loop points become relative to the copied frames: start 1000 with a loop from
                // 1200 to 1800 gives 200 to 800. They count frames, so stereo does not double
                // them.
                zone.loopStart = static_cast<std::uint32_t> (loopStart - start);
                zone.loopEnd = static_cast<std::uint32_t> (loopEnd - start);
            }

            result.push_back (std::move (zone));
        }
    }

    return result;
}

} // namespace velotone::tools
