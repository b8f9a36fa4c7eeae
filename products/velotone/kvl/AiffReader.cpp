#include "velotone/kvl/AiffReader.h"

#include "velotone/kvl/Exception.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <map>

namespace kvl
{
namespace
{
    constexpr const char* unitName = "kvlAiffFile";

    [[noreturn]] void fail (const char* message, int line)
    {
        throw Exception (message, unitName, line, errorCodes::badFormat);
    }

    /** Big-endian reads inside one range of bytes; reading past its end throws. */
    class Cursor
    {
    public:
        Cursor (const std::uint8_t* start, std::size_t length) : data (start), size (length) {}

        std::size_t remaining() const noexcept { return size - position; }
        std::size_t getPosition() const noexcept { return position; }
        const std::uint8_t* here() const noexcept { return data + position; }

        void skip (std::size_t count)
        {
            need (count);
            position += count;
        }

        std::uint8_t u8()
        {
            need (1);
            return data[position++];
        }

        std::uint16_t u16()
        {
            need (2);
            const auto v = static_cast<std::uint16_t> ((data[position] << 8) | data[position + 1]);
            position += 2;
            return v;
        }

        std::uint32_t u32()
        {
            const auto high = static_cast<std::uint32_t> (u16());
            return (high << 16) | u16();
        }

        std::int8_t s8()   { return static_cast<std::int8_t> (u8()); }
        std::int16_t s16() { return static_cast<std::int16_t> (u16()); }

        bool tag (const char* expected)
        {
            need (4);
            const bool same = std::memcmp (data + position, expected, 4) == 0;
            position += 4;
            return same;
        }

    private:
        void need (std::size_t count) const
        {
            if (count > size - position)
                fail ("Unexpected end of AIFF data", __LINE__);
        }

        const std::uint8_t* data;
        std::size_t size;
        std::size_t position = 0;
    };

    /** The 80-bit IEEE extended number of the COMM chunk. */
    double readExtended (Cursor& in)
    {
        const auto signAndExponent = in.u16();
        const auto high = static_cast<std::uint64_t> (in.u32());
        const auto mantissa = (high << 32) | in.u32();
        const int exponent = (signAndExponent & 0x7fff) - 16383 - 63;
        const double value = std::ldexp (static_cast<double> (mantissa), exponent);
        return (signAndExponent & 0x8000) != 0 ? -value : value;
    }

    struct Common
    {
        int channels = 0;
        std::uint32_t frames = 0;
        int bits = 0;
        double rate = 0.0;
    };

    struct Instrument
    {
        int baseNote = 60, detune = 0, lowNote = 0, highNote = 127, lowVelocity = 1, highVelocity = 127;
        int playMode = 0, beginMarker = 0, endMarker = 0;
    };
} // namespace

AiffSample readAiff (const void* bytes, std::size_t size)
{
    if (bytes == nullptr)
        fail ("No AIFF data", __LINE__);

    if (size > maximumFileBytes)
        fail ("AIFF file exceeds the limit for one sample", __LINE__);

    Cursor file (static_cast<const std::uint8_t*> (bytes), size);

    if (! file.tag ("FORM"))
        fail ("Not an AIFF file", __LINE__);

    const auto formSize = file.u32();

    if (formSize < 4 || formSize > file.remaining())
        fail ("AIFF form size exceeds file size", __LINE__);

    Cursor form (file.here(), formSize);

    if (! form.tag ("AIFF"))
        fail ("Not an AIFF file", __LINE__);

    Common common;
    bool hasCommon = false;
    const std::uint8_t* sound = nullptr;
    std::size_t soundSize = 0;
    std::map<int, std::uint32_t> markers;
    Instrument instrument;
    bool hasInstrument = false;

    while (form.remaining() >= 8)
    {
        char id[5] {};
        std::memcpy (id, form.here(), 4);
        form.skip (4);
        const auto chunkSize = form.u32();

        if (chunkSize > form.remaining())
            fail ("AIFF chunk size exceeds file size", __LINE__);

        Cursor chunk (form.here(), chunkSize);

        if (std::strcmp (id, "COMM") == 0)
        {
            common.channels = chunk.s16();
            common.frames = chunk.u32();
            common.bits = chunk.s16();
            common.rate = readExtended (chunk);
            hasCommon = true;
        }
        else if (std::strcmp (id, "SSND") == 0)
        {
            const auto offset = chunk.u32();
            chunk.u32(); // block size

            if (offset > chunk.remaining())
                fail ("AIFF sound data offset exceeds chunk size", __LINE__);

            chunk.skip (offset);
            sound = chunk.here();
            soundSize = chunk.remaining();
        }
        else if (std::strcmp (id, "MARK") == 0)
        {
            const auto count = chunk.u16();

            // id, position and the shortest padded name: six bytes, two more for the name
            if (count * std::size_t (8) > chunk.remaining())
                fail ("AIFF marker count exceeds its chunk", __LINE__);

            for (int i = 0; i < count; ++i)
            {
                const int markerId = chunk.s16();
                markers[markerId] = chunk.u32();
                const auto nameLength = chunk.u8();
                chunk.skip (static_cast<std::size_t> (nameLength) + ((nameLength + 1u) % 2u)); // the text is padded to an even count
            }
        }
        else if (std::strcmp (id, "INST") == 0)
        {
            instrument.baseNote = chunk.s8();
            instrument.detune = chunk.s8();
            instrument.lowNote = chunk.s8();
            instrument.highNote = chunk.s8();
            instrument.lowVelocity = chunk.s8();
            instrument.highVelocity = chunk.s8();
            chunk.s16(); // gain
            instrument.playMode = chunk.s16();
            instrument.beginMarker = chunk.s16();
            instrument.endMarker = chunk.s16();
            hasInstrument = true;
        }

        // Chunks are padded to an even size; the pad byte of the last one may be missing.
        form.skip (std::min<std::size_t> (chunkSize + (chunkSize & 1u), form.remaining()));
    }

    if (! hasCommon || sound == nullptr)
        fail ("AIFF file lacks its COMM or SSND chunk", __LINE__);

    if (common.bits != 16)
        fail ("Only 16-bit AIFF samples are supported", __LINE__);

    if (common.channels != 1 && common.channels != 2)
        fail ("Only mono and stereo AIFF samples are supported", __LINE__);

    if (! std::isfinite (common.rate) || common.rate < 1000.0 || common.rate > 768000.0)
        fail ("Invalid AIFF sample rate", __LINE__);

    const auto frameBytes = static_cast<std::uint64_t> (common.channels) * 2;

    if (common.frames > maximumFrames)
        fail ("AIFF frame count exceeds the limit for one sample", __LINE__);

    if (common.frames == 0 || static_cast<std::uint64_t> (common.frames) * frameBytes > soundSize)
        fail ("AIFF frame count exceeds sound data", __LINE__);

    AiffSample result;
    result.numChannels = common.channels;
    result.sampleRate = common.rate;
    result.numFrames = common.frames;
    result.samples.resize (static_cast<std::size_t> (common.frames) * static_cast<std::size_t> (common.channels));

    for (std::uint32_t frame = 0; frame < common.frames; ++frame)
    {
        for (int c = 0; c < common.channels; ++c)
        {
            const auto* p = sound + frame * frameBytes + static_cast<std::size_t> (c) * 2;
            const auto value = static_cast<std::int16_t> ((p[0] << 8) | p[1]);
            result.samples[static_cast<std::size_t> (c) * common.frames + frame] = static_cast<float> (value) * (1.0f / 32768.0f);
        }
    }

    if (hasInstrument)
    {
        const auto clampNote = [] (int v) { return juce::jlimit (0, 127, v); };
        result.baseNote = clampNote (instrument.baseNote);
        result.detuneCents = juce::jlimit (-50, 50, instrument.detune);
        result.lowNote = clampNote (instrument.lowNote);
        result.highNote = clampNote (instrument.highNote);
        result.lowVelocity = juce::jlimit (1, 127, instrument.lowVelocity);
        result.highVelocity = juce::jlimit (1, 127, instrument.highVelocity);

        const auto begin = markers.find (instrument.beginMarker);
        const auto end = markers.find (instrument.endMarker);

        if (instrument.playMode != 0 && begin != markers.end() && end != markers.end()
            && begin->second < end->second && end->second <= common.frames)
        {
            result.loopStart = begin->second;
            result.loopEnd = end->second;
        }
    }

    return result;
}

} // namespace kvl
