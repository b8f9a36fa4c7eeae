/*
 * Writes the small libraries that the tests load. Samples are computed, encoded as AIFF and handed
 * to a LibraryWriter, whose returned entry names tie the instrument zones to them; patches then
 * refer to instruments by name. Other tests expect these names, values and damaged parts exactly,
 * so changes here reach them. A second writer makes a library with an enormous entry name.
 */
#include "TinyLibrary.h"

#include "velotone-library/LibraryWriter.h"
#include "velotone/engine/PatchFile.h"
#include "velotone/processor/LibraryFolder.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace velotone;
using velotone::tools::AiffContents;

namespace velotone_test
{

// Makes a looped sine as interleaved 16-bit frames. A period is 100 frames, so 4400 frames are 44
// whole periods and the loop over the full length has no step at its seam. rightGain matters just
// for two channels.
AiffContents sineSample (int channels, float rightGain)
{
    AiffContents a;
    a.numChannels = channels;
    a.sampleRate = sineRate;
    constexpr int frames = 4400;

    for (int i = 0; i < frames; ++i)
    {
        const auto v = sineAmplitude * std::sin (2.0 * juce::MathConstants<double>::pi * i / 100.0);
        a.frames.push_back (static_cast<std::int16_t> (std::lround (v * 32767.0)));

        if (channels == 2)
            a.frames.push_back (static_cast<std::int16_t> (std::lround (v * rightGain * 32767.0)));
    }

    a.hasInstrument = true;
    a.baseNote = sineRootKey;
    a.loopStart = 0;
    a.loopEnd = frames;
    return a;
}

// Rises in a straight line for 0.2 s, so a level tells the position it was read from: frame 4410
// of 8820 holds about 13107. It has no loop.
AiffContents rampSample()
{
    AiffContents a;
    a.sampleRate = 44100.0;
    constexpr int frames = 8820;

    for (int i = 0; i < frames; ++i)
        a.frames.push_back (static_cast<std::int16_t> (std::lround (0.8 * 32767.0 * i / frames)));

    return a;
}

juce::File writeTinyLibrary (const juce::File& folder, const juce::String& fileName)
{
    tools::LibraryWriter writer;
    const auto sine = writer.addSample ("sine", tools::writeAiff (sineSample (1)));
    const auto stereo = writer.addSample ("sine stereo", tools::writeAiff (sineSample (2, 0.5f)));
    const auto ramp = writer.addSample ("ramp", tools::writeAiff (rampSample()));

    auto broken = tools::writeAiff (sineSample (1));
    // Half of the bytes are dropped after encoding, so the header promises more audio than is
    // there.
    broken.setSize (broken.getSize() / 2);
    const auto brokenEntry = writer.addSample ("broken", broken);

    const auto zone = [] (const juce::String& sample, int low, int high, int root) {
        MapZone row;
        row.zone.lowKey = low;
        row.zone.highKey = high;
        row.zone.rootKey = root;
        row.sampleEntry = sample;
        return row;
    };

    writer.addInstrument ("01 Flute", { zone (sine, 0, 127, sineRootKey) });
    writer.addInstrument ("Stereo", { zone (stereo, 0, 127, sineRootKey) });
    writer.addInstrument ("Ramp", { zone (ramp, 0, 127, 60) });
    // The keys up to 63 use the cut sample and those from 64 the good one, so one instrument has
    // both a failing and a working zone.
    writer.addInstrument ("Broken", { zone (brokenEntry, 0, 63, sineRootKey), zone (sine, 64, 127, sineRootKey) });

    Patch flute;
    flute.instruments = { juce::String ("01 Flute"), juce::String() };
    flute.set (EngineParameter::ampEnvAttack, 0.01f);
    writer.addPatch ("01 Flute", flute);

    Patch pair;
    pair.instruments = { juce::String ("01 Flute"), juce::String ("Stereo") };
    pair.set (EngineParameter::layerBTune, 12.0f);
    pair.set (EngineParameter::layerBalance, 0.25f);
    pair.set (EngineParameter::ampEnvRelease, 1.5f);
    writer.addPatch ("Pair", pair);

    // Written as raw text to include an instrument that does not exist and the unknown id 999. The
    // remaining lines put Ramp on layer B and set the balance to -0.5.
    const juce::String partial ("0.1\n1:No Such Instrument\n2:Ramp\n999:5\n16:-0.5\n");
    writer.addRaw ("Patches", "Patches/Partial.velotone", juce::MemoryBlock (partial.toRawUTF8(), partial.getNumBytesAsUTF8()));

    const auto file = folder.getChildFile (fileName);
    folder.createDirectory();
    const auto result = writer.writeTo (file);
    jassert (result.wasOk());
    juce::ignoreUnused (result);
    return file;
}

// Makes a library that is sound but for one entry name of nameBytes bytes. nameBytes must exceed
// the 8 of the prefix, or the unsigned subtraction wraps; 100'000 gives a fill of 99'992.
juce::File writeLibraryWithLongName (const juce::File& folder, const juce::String& fileName, std::size_t nameBytes)
{
    const juce::String prefix ("Samples/");
    const auto fill = nameBytes - static_cast<std::size_t> (prefix.length());

    tools::LibraryWriter writer;
    MapZone row;
    row.sampleEntry = writer.addSample ("sine", tools::writeAiff (sineSample (1)));
    row.zone.rootKey = sineRootKey;
    writer.addInstrument ("01 Flute", { row });
    writer.addRaw ("Samples", prefix + juce::String::repeatedString ("x", static_cast<int> (fill)), juce::MemoryBlock ("!", 1));

    const auto file = folder.getChildFile (fileName);
    folder.createDirectory();
    [[maybe_unused]] const auto written = writer.writeTo (file);
    jassert (written.wasOk());

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    auto* begin = static_cast<char*> (bytes.getData());
    auto* end = begin + bytes.getSize();
    // The name is changed in the finished file. A run of up to 64 x's finds it, and overwriting it
    // byte for byte keeps all sizes and offsets valid.
    const std::string run (std::min<std::size_t> (fill, 64), 'x');
    auto* name = std::search (begin, end, run.begin(), run.end());
    jassert (name != end);
    // 0xE9 opens a three-byte UTF-8 sequence, and here another 0xE9 follows in place of a
    // continuation byte, so the text is malformed throughout.
    std::fill (name, name + fill, static_cast<char> (0xE9));
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

// Asks the product code for its folder, so a new processor finds what the tests write here.
// Callers delete it with all its contents.
juce::File libraryFolder()
{
    return velotone::getLibraryFolder();
}

} // namespace velotone_test
