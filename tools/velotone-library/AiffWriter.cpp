/*
 * Builds a 16-bit AIFF file in memory from sample data and optional instrument settings.
 * writeAiff() fills each chunk's body in a stream of its own, so putChunk() can write the size
 * ahead of it, and gathers the chunks in form before writing the outer FORM header, which needs
 * their total size. The put helpers write numbers big-endian, as the format asks.
 */
#include "velotone-library/AiffWriter.h"

#include <cmath>

namespace velotone::tools
{
namespace
{
    void put16 (juce::MemoryOutputStream& out, int v) { out.writeShortBigEndian (static_cast<short> (v)); }
    void put32 (juce::MemoryOutputStream& out, std::uint32_t v) { out.writeIntBigEndian (static_cast<int> (v)); }

    /** The 80-bit IEEE extended form of a positive rate. */
    void putExtended (juce::MemoryOutputStream& out, double value)
    {
        int exponent = 0;
        const double mantissa = std::frexp (value, &exponent); // value = mantissa * 2^exponent, 0.5 <= mantissa < 1
        const auto bits = static_cast<std::uint64_t> (std::ldexp (mantissa, 64));
        // The format's significand runs from 1 to 2 and frexp's from 0.5 to 1, hence the minus 1;
        // 16383 is the bias. For 44100 exponent is 16, so 16398 is stored, followed by 0xac440000
        // and 0.
        put16 (out, exponent - 1 + 16383);
        put32 (out, static_cast<std::uint32_t> (bits >> 32));
        put32 (out, static_cast<std::uint32_t> (bits & 0xffffffffu));
    }

    void putChunk (juce::MemoryOutputStream& form, const char* id, const juce::MemoryBlock& body)
    {
        form.write (id, 4);
        put32 (form, static_cast<std::uint32_t> (body.getSize()));
        form.write (body.getData(), body.getSize());

        // Chunks start at even offsets; the pad byte is not counted in the size written above.
        if ((body.getSize() & 1u) != 0)
            form.writeByte (0);
    }
} // namespace

juce::MemoryBlock writeAiff (const AiffContents& contents)
{
    // Guards the division below: a channel count of 0 or less is taken as 1.
    const auto channels = std::max (1, contents.numChannels);
    const auto frameCount = static_cast<std::uint32_t> (contents.frames.size() / static_cast<std::size_t> (channels));
    juce::MemoryOutputStream form;
    form.write ("AIFF", 4);

    {
        juce::MemoryOutputStream comm;
        put16 (comm, channels);
        put32 (comm, frameCount);
        put16 (comm, 16);
        putExtended (comm, contents.sampleRate);
        putChunk (form, "COMM", comm.getMemoryBlock());
    }

    // Equal or reversed loop points mean no loop: no MARK chunk, and zeros in INST.
    const bool looped = contents.loopEnd > contents.loopStart;

    if (contents.hasInstrument)
    {
        if (looped)
        {
            juce::MemoryOutputStream mark;
            put16 (mark, 2);
            const std::pair<int, std::uint32_t> markers[] { { 1, contents.loopStart }, { 2, contents.loopEnd } };

            for (const auto& [id, position] : markers)
            {
                put16 (mark, id);
                put32 (mark, position);
                mark.writeByte (0); // empty name, padded to an even count
                mark.writeByte (0);
            }

            putChunk (form, "MARK", mark.getMemoryBlock());
        }

        juce::MemoryOutputStream inst;
        for (const int v : { contents.baseNote, contents.detuneCents, contents.lowNote, contents.highNote,
                             contents.lowVelocity, contents.highVelocity })
            inst.writeByte (static_cast<char> (v));
        put16 (inst, 0);             // gain
        put16 (inst, looped ? 1 : 0); // sustain loop: forward
        // The loop's ends are given as marker ids, not frame positions, so 1 and 2 must match the
        // MARK chunk.
        put16 (inst, looped ? 1 : 0);
        put16 (inst, looped ? 2 : 0);
        put16 (inst, 0);             // release loop: none
        put16 (inst, 0);
        put16 (inst, 0);
        putChunk (form, "INST", inst.getMemoryBlock());
    }

    {
        juce::MemoryOutputStream ssnd;
        put32 (ssnd, 0);
        put32 (ssnd, 0);

        for (const auto v : contents.frames)
            put16 (ssnd, v);

        putChunk (form, "SSND", ssnd.getMemoryBlock());
    }

    juce::MemoryOutputStream file;
    file.write ("FORM", 4);
    // The size covers the "AIFF" tag and the chunks, not the 8 bytes of this header.
    put32 (file, static_cast<std::uint32_t> (form.getDataSize()));
    file.write (form.getData(), form.getDataSize());
    return file.getMemoryBlock();
}

} // namespace velotone::tools
