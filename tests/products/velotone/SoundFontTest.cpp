/*
 * Assembles a small SoundFont in memory and checks how it is read and converted. The first test
 * resolves a preset through its instrument into flat zones, the second feeds in cut and forged
 * bytes and expects exceptions, and the third writes the converted instrument to a library and
 * measures the pitch the engine plays. All of them take their bytes from one builder, so a change
 * to its tables shifts the numbers expected further down.
 */
#include "EngineFixture.h"

#include "velotone-library/FactoryLibrary.h"
#include "velotone-library/SoundFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <tuple>

using velotone::tools::SoundFont;

namespace
{
/** A tiny SoundFont: samples "mono" (a looped 441 Hz sine), "left" and "right" (a linked
    stereo pair); instrument "Inst" with a global fine tune of 10 cents, a looped zone on keys
    0-59 (root 48) and the stereo pair on keys 60-127, velocities 1-100; preset bank 0
    program 5 with a global coarse tune of +1 over keys 10-100. */
struct TinySoundFont
{
    // One stream per chunk of the file. build() appends to these and does not reset them, so use a
    // fresh object for each file.
    juce::MemoryOutputStream smpl, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    // The number of generators written so far, which is also the index of the next one. Zone
    // records store this index.
    int presetGenerators = 0, instrumentGenerators = 0;

    // Name fields take exactly 20 bytes. Copying at most 19 characters into a zeroed array keeps a
    // zero at the end.
    static void name20 (juce::MemoryOutputStream& out, const char* name)
    {
        char text[20] {};
        std::strncpy (text, name, 19);
        out.write (text, 20);
    }

    void gen (juce::MemoryOutputStream& out, int oper, int amount, int& count)
    {
        out.writeShort (static_cast<short> (oper));
        out.writeShort (static_cast<short> (amount));
        ++count;
    }

    // Opens a zone. It must be called before the zone's own generators are written, since it
    // stores where they begin; the zone ends where the next bag's index starts. The second field,
    // the modulator index, stays 0 because no zone has modulators.
    void bag (juce::MemoryOutputStream& out, int generatorIndex)
    {
        out.writeShort (static_cast<short> (generatorIndex));
        out.writeShort (0);
    }

    // Writes one 46-byte sample header. Positions are frames within the whole smpl stream, with
    // the end exclusive, and link is the index of the partner's header: left is 1 and right is 2,
    // so they point at each other.
    void sample (const char* name, int start, int end, int loopStart, int loopEnd, int type, int link)
    {
        name20 (shdr, name);
        for (const int v : { start, end, loopStart, loopEnd, 44100 })
            shdr.writeInt (v);
        shdr.writeByte (60);
        shdr.writeByte (0);
        shdr.writeShort (static_cast<short> (link));
        shdr.writeShort (static_cast<short> (type));
    }

    juce::MemoryBlock build (bool forgeBag = false)
    {
        // mono: frames 0-4409 (sine), left: 4456-4555 (ramp up), right: 4602-4701 (ramp down)
        for (int i = 0; i < 4410; ++i)
            smpl.writeShort (static_cast<short> (std::lround (16000.0 * std::sin (2.0 * juce::MathConstants<double>::pi * i / 100.0))));
        // Zero frames separate the samples: 4410 + 46 = 4456 for left, and 4556 + 46 = 4602 for
        // right. The headers below repeat these offsets as literals, so change both together.
        for (int part = 0; part < 2; ++part)
        {
            for (int i = 0; i < 46; ++i) smpl.writeShort (0);
            for (int i = 0; i < 100; ++i) smpl.writeShort (static_cast<short> (part == 0 ? i * 100 : -i * 100));
        }
        for (int i = 0; i < 46; ++i) smpl.writeShort (0);

        // One sine period is 100 frames, so the loop of 4400 frames holds 44 whole periods and
        // joins without a jump.
        sample ("mono", 0, 4410, 0, 4400, 1, 0);
        sample ("left", 4456, 4556, 4456, 4456, 4, 2);
        sample ("right", 4602, 4702, 4602, 4602, 2, 1);
        sample ("EOS", 0, 0, 0, 0, 0, 0);

        // instrument zones: global, looped mono, left, right
        bag (ibag, instrumentGenerators);
        gen (igen, 52, 10, instrumentGenerators);
        bag (ibag, instrumentGenerators);
        // A range packs its low end into the low byte and its high end into the high byte.
        gen (igen, 43, 0 | (59 << 8), instrumentGenerators);
        gen (igen, 58, 48, instrumentGenerators);
        gen (igen, 54, 1, instrumentGenerators);
        gen (igen, 53, 0, instrumentGenerators);
        for (const int s : { 1, 2 })
        {
            bag (ibag, instrumentGenerators);
            gen (igen, 43, 60 | (127 << 8), instrumentGenerators);
            gen (igen, 44, 1 | (100 << 8), instrumentGenerators);
            gen (igen, 53, s, instrumentGenerators);
        }
        // A closing bag marks the end of the last zone. The bags hold 0, 1, 5, 8 and 11; the
        // forged 999 makes the last zone claim far more generators than the 12 in the table.
        bag (ibag, forgeBag ? 999 : instrumentGenerators);
        gen (igen, 0, 0, instrumentGenerators);
        name20 (inst, "Inst");
        inst.writeShort (0);
        name20 (inst, "EOI");
        // The closing record names bag 4, which gives "Inst" bags 0 to 3. The preset table works
        // the same way with bags 0 and 1.
        inst.writeShort (4);

        // preset zones: global, instrument 0
        bag (pbag, presetGenerators);
        gen (pgen, 51, 1, presetGenerators);
        bag (pbag, presetGenerators);
        gen (pgen, 43, 10 | (100 << 8), presetGenerators);
        gen (pgen, 41, 0, presetGenerators);
        bag (pbag, presetGenerators);
        gen (pgen, 0, 0, presetGenerators);
        for (const auto& [name, program, bagIndex] : { std::tuple<const char*, int, int> { "Tiny", 5, 0 }, { "EOP", 0, 2 } })
        {
            name20 (phdr, name);
            phdr.writeShort (static_cast<short> (program));
            phdr.writeShort (0);
            phdr.writeShort (static_cast<short> (bagIndex));
            phdr.writeInt (0);
            phdr.writeInt (0);
            phdr.writeInt (0);
        }
        // The modulator tables consist of just their closing record, 10 zero bytes.
        for (auto* m : { &pmod, &imod })
            m->writeRepeatedByte (0, 10);

        // Writes id, little-endian size and body. RIFF wants a padding byte after a body of odd
        // length; the records written here all have even sizes, so none is added.
        const auto chunk = [] (juce::MemoryOutputStream& out, const char* id, const juce::MemoryOutputStream& body) {
            out.write (id, 4);
            out.writeInt (static_cast<int> (body.getDataSize()));
            out.write (body.getData(), body.getDataSize());
        };
        // A list is a chunk whose body starts with a four-letter type, followed by its sub-chunks.
        const auto list = [&] (juce::MemoryOutputStream& out, const char* type, std::initializer_list<std::pair<const char*, juce::MemoryOutputStream*>> parts) {
            juce::MemoryOutputStream body;
            body.write (type, 4);
            for (const auto& [id, part] : parts)
                chunk (body, id, *part);
            chunk (out, "LIST", body);
        };

        juce::MemoryOutputStream ifil;
        ifil.writeShort (2);
        ifil.writeShort (1);
        juce::MemoryOutputStream riff;
        riff.write ("sfbk", 4);
        list (riff, "INFO", { { "ifil", &ifil } });
        list (riff, "sdta", { { "smpl", &smpl } });
        list (riff, "pdta", { { "phdr", &phdr }, { "pbag", &pbag }, { "pmod", &pmod }, { "pgen", &pgen }, { "inst", &inst },
                              { "ibag", &ibag }, { "imod", &imod }, { "igen", &igen }, { "shdr", &shdr } });
        juce::MemoryOutputStream file;
        chunk (file, "RIFF", riff);
        return file.getMemoryBlock();
    }
};
} // namespace

TEST (SoundFont, ResolvesPresetZonesThroughTheirInstrument)
{
    const auto bytes = TinySoundFont().build();
    const SoundFont soundFont (bytes.getData(), bytes.getSize());
    EXPECT_EQ (soundFont.presetName (0, 5), "Tiny");
    EXPECT_TRUE (soundFont.zonesOf (0, 6).empty());

    const auto zones = soundFont.zonesOf (0, 5);
    ASSERT_EQ (zones.size(), 2u) << "the right half joins its left partner";

    const auto& looped = zones[0];
    EXPECT_EQ (looped.lowKey, 10) << "the preset's range narrows the instrument's";
    EXPECT_EQ (looped.highKey, 59);
    EXPECT_EQ (looped.rootKey, 48);
    // The instrument's fine tune of 10 cents plus the preset's one semitone: 10 + 100 = 110.
    EXPECT_EQ (looped.tuneCents, 110);
    EXPECT_TRUE (looped.looped);
    EXPECT_EQ (looped.loopEnd, 4400u);
    EXPECT_EQ (looped.numChannels, 1);
    EXPECT_EQ (looped.frames.size(), 4410u);

    const auto& stereo = zones[1];
    EXPECT_EQ (stereo.lowKey, 60);
    EXPECT_EQ (stereo.highKey, 100);
    EXPECT_EQ (stereo.highVelocity, 100);
    EXPECT_FALSE (stereo.looped);
    ASSERT_EQ (stereo.numChannels, 2);
    ASSERT_EQ (stereo.frames.size(), 200u);
    // Frames are interleaved, so frame 50 sits at index 100 for left and 101 for right, with ramp
    // values of 50 * 100 and -50 * 100.
    EXPECT_EQ (stereo.frames[2 * 50], 5000);
    EXPECT_EQ (stereo.frames[2 * 50 + 1], -5000);
}

TEST (SoundFont, DamagedFilesThrow)
{
    const auto valid = TinySoundFont().build();

    // The cuts leave nothing, a header one byte short of its 12, a file that stops within the
    // sample data, and one that lacks the end of the last sample header.
    for (const std::size_t cut : { std::size_t (0), std::size_t (11), std::size_t (100), valid.getSize() - 10 })
    {
        SCOPED_TRACE (cut);
        EXPECT_THROW (SoundFont (valid.getData(), cut), std::runtime_error);
    }

    const auto forged = TinySoundFont().build (true);
    EXPECT_THROW (SoundFont (forged.getData(), forged.getSize()), std::runtime_error);
}

TEST (SoundFont, ConvertedInstrumentPlaysAtItsPitch)
{
    const auto bytes = TinySoundFont().build();
    const SoundFont soundFont (bytes.getData(), bytes.getSize());
    velotone::tools::LibraryWriter writer;
    ASSERT_TRUE (velotone::tools::addInstrument (soundFont, 0, 5, "Tiny", writer));
    // An absent preset is reported through the return value, not by an exception.
    EXPECT_FALSE (velotone::tools::addInstrument (soundFont, 0, 7, "Absent", writer));

    velotone_test::EngineFixture f;
    const auto file = f.folder.getChildFile ("Converted.cpt3");
    ASSERT_TRUE (writer.writeTo (file).wasOk());
    Lyrebank engine ({ kvl::CPTFile (file.getFullPathName()) });
    ASSERT_TRUE (engine.loader().loadInstrument (velotone::Layer::a, "Tiny", "Converted"));
    engine.prepare (44100.0, 256);

    juce::AudioBuffer<float> block (2, 256), audio (2, 44100);
    juce::MidiBuffer midi;
    // Key 48 is the root of the looped zone, so the key itself adds no transposition. The sample
    // lasts 0.1 s and the render 1 s, so the note has to loop.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), 0);
    for (int p = 0; p < 44100; p += 256)
    {
        const int n = std::min (256, 44100 - p);
        block.setSize (2, n, false, false, true);
        engine.playback().process (block, midi);
        // Cleared after the first block, or the note would start again in each one.
        midi.clear();
        audio.copyFrom (0, p, block, 0, 0, n);
    }

    // The sine's 441 Hz raised by 110 cents is about 469.9 Hz, and the result may be off by one
    // cent.
    const auto expected = 441.0 * std::exp2 (110.0 / 1200.0);
    const auto measured = velotone_test::measureFrequency (audio, 0, 4410, 44100, 44100.0);
    EXPECT_NEAR (1200.0 * std::log2 (measured / expected), 0.0, 1.0) << measured;
}
