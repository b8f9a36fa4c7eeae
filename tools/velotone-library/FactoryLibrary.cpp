/*
 * Converts SoundFont zones into samples, maps and patches, and sets their loudness by playing the
 * results through the engine. The work has three passes: the presets go unscaled into a scratch
 * library and are measured for their gains, then go into the caller's writer with those gains, and
 * last the pairs are measured from a temporary file of that writer. The names found in the first
 * pass steer the other two. The order matters, since the pairs are balanced from instruments that
 * are already scaled.
 */
#include "velotone-library/FactoryLibrary.h"

#include "velotone-library/AiffWriter.h"

#include "velotone-library/ChordLevel.h"
#include "velotone/engine/LibraryLayout.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace velotone::tools
{
namespace
{
    struct Choice
    {
        int program; // General MIDI program, from 0
        const char* name;
    };

    // "01 Flute" first: the instrument a new Velotone starts with.
    constexpr Choice choices[] {
        { 73, "01 Flute" },        { 0, "02 Grand Piano" },     { 4, "03 Electric Piano" }, { 19, "04 Church Organ" },
        { 11, "05 Vibraphone" },   { 12, "06 Marimba" },        { 48, "07 Strings" },       { 40, "08 Violin" },
        { 42, "09 Cello" },        { 56, "10 Trumpet" },        { 61, "11 Brass Section" }, { 60, "12 French Horn" },
        { 71, "13 Clarinet" },     { 68, "14 Oboe" },           { 65, "15 Alto Sax" },      { 24, "16 Nylon Guitar" },
        { 46, "17 Harp" },         { 32, "18 Acoustic Bass" },  { 89, "19 Warm Pad" },      { 91, "20 Choir Pad" },
        { 52, "21 Choir Aahs" },   { 53, "22 Voice Oohs" },
    };

    // layerA and layerB must match a Choice name to the letter; a pairing with a layer that is not
    // among the instruments made is left out without a message.
    struct Pairing
    {
        const char* name;
        const char* layerA;
        const char* layerB;
        float tuneB, attack, release;
    };

    constexpr Pairing pairings[] {
        { "Piano & Strings", "02 Grand Piano", "07 Strings", 0.0f, 0.002f, 0.8f },
        { "Flute & Harp", "01 Flute", "17 Harp", 12.0f, 0.01f, 0.6f },
        { "Brass & Strings", "11 Brass Section", "07 Strings", 0.0f, 0.02f, 0.5f },
        { "Choir & Pad", "21 Choir Aahs", "19 Warm Pad", 0.0f, 0.15f, 1.5f },
        { "EP & Vibes", "03 Electric Piano", "05 Vibraphone", 0.0f, 0.002f, 0.7f },
        { "Organ & Voices", "04 Church Organ", "22 Voice Oohs", 0.0f, 0.05f, 0.8f },
        { "Octave Strings", "08 Violin", "09 Cello", -12.0f, 0.08f, 0.9f },
    };

    constexpr std::size_t longestSampleFrames = 12 * 44100; // keeps the library small

    /** Where a factory chord peaks: -6 dBFS, headroom for playing denser than a chord. */
    const float levelTarget = juce::Decibels::decibelsToGain (-6.0f);

    // Goes over the full, uncut frames of the preset in bank 0. The result is 0 when there are
    // none, which the caller raises to 1 before dividing. Widening to int first lets -32768 become
    // 32768.
    int loudestFrame (const SoundFont& soundFont, int program)
    {
        int loudest = 0;

        for (const auto& zone : soundFont.zonesOf (0, program))
            for (const auto frame : zone.frames)
                loudest = std::max (loudest, std::abs (static_cast<int> (frame)));

        return loudest;
    }

    /** A library written to a temporary file, open for the engine; the file goes with it. */
    struct PlayableLibrary
    {
        juce::TemporaryFile file { kvl::CPTFile::extension };
        // Declared after file, so it is destroyed first, before the temporary file is deleted.
        kvl::CPTFile container;
        juce::String name;
    };

    // Writes what the writer holds at this moment; entries added later are not in the file. A
    // failed write throws, so the container is opened only on a finished file.
    std::unique_ptr<PlayableLibrary> playable (const LibraryWriter& writer)
    {
        auto library = std::make_unique<PlayableLibrary>();

        if (const auto written = writer.writeTo (library->file.getFile()); written.failed())
            throw std::runtime_error (written.getErrorMessage().toStdString());

        library->container = kvl::CPTFile (library->file.getFile().getFullPathName());
        library->name = library->container.getLibraryName();
        return library;
    }
} // namespace

// Zones that share a sample get one AIFF entry between them but a map row each. Without zones
// nothing reaches the writer, so a missing preset leaves no empty map behind.
bool addInstrument (const SoundFont& soundFont, int bank, int program, const juce::String& name, LibraryWriter& writer, float gain)
{
    std::vector<MapZone> rows;
    std::map<juce::String, juce::String> written; // sample name -> entry

    for (auto& zone : soundFont.zonesOf (bank, program))
    {
        const auto channels = static_cast<std::size_t> (zone.numChannels);
        // The suffix keeps a stereo sample apart from a mono one of the same name.
        const auto key = juce::String (program) + " " + zone.sampleName + (zone.numChannels == 2 ? " stereo" : "");
        // A new key gets an empty entry here, so isEmpty means "not written yet".
        auto& entry = written[key];

        if (entry.isEmpty())
        {
            AiffContents aiff;
            aiff.numChannels = zone.numChannels;
            aiff.sampleRate = zone.sampleRate;
            aiff.frames = std::move (zone.frames);
            aiff.hasInstrument = true;

            // Limiting is done in int, before the cast, so a loud frame stops at the 16-bit edge
            // and does not wrap: 30000 at a gain of 1.5 becomes 32767.
            if (gain != 1.0f)
                for (auto& frame : aiff.frames)
                    frame = static_cast<std::int16_t> (juce::jlimit (-32768, 32767, juce::roundToInt (frame * gain)));

            aiff.baseNote = zone.rootKey;

            if (zone.looped)
            {
                aiff.loopStart = zone.loopStart;
                aiff.loopEnd = zone.loopEnd;
            }

            // A long one-shot sample is cut and faded; a looped one already ends at its loop.
            const auto playable = zone.looped ? static_cast<std::size_t> (zone.loopEnd) : aiff.frames.size() / channels;
            const auto keep = std::min (playable, longestSampleFrames);
            // A looped zone takes the larger of keep and loopEnd, so the limit of 529200 frames
            // never cuts into a loop. A stereo one-shot of 600000 frames shrinks to 529200, which
            // is 1058400 values.
            aiff.frames.resize (std::min (aiff.frames.size(), (zone.looped ? std::max<std::size_t> (keep, zone.loopEnd) : keep) * channels));

            if (! zone.looped && keep == longestSampleFrames)
            {
                const auto fade = std::size_t (4410);
                // A straight line down over the last 4410 frames: the first keeps its full value
                // and the last is scaled by 1/4410, so the cut does not click. The channels of a
                // frame share one factor.
                for (std::size_t i = 0; i < fade; ++i)
                    for (std::size_t c = 0; c < channels; ++c)
                    {
                        auto& v = aiff.frames[(keep - fade + i) * channels + c];
                        v = static_cast<std::int16_t> (v * static_cast<float> (fade - i) / fade);
                    }
            }

            const auto safeName = (name + " " + zone.sampleName).retainCharacters (
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_()#");
            // The map already counts the new key, so the first sample ends in 1. The number keeps
            // entries apart when dropping characters makes two sample names alike.
            entry = writer.addSample (safeName + " " + juce::String (written.size()), writeAiff (aiff));
        }

        // Whole semitones of tuning move the root key; the map keeps the rest in cents.
        const auto semitones = juce::roundToInt (zone.tuneCents / 100.0);
        // With rootKey 60 and tuneCents 130, semitones is 1 and the row gets root 59 and 30 cents,
        // as a lower root raises the pitch. With -170 cents it gets root 62 and 30 cents.
        MapZone row;
        row.zone.lowKey = zone.lowKey;
        row.zone.highKey = zone.highKey;
        row.zone.lowVelocity = zone.lowVelocity;
        row.zone.highVelocity = zone.highVelocity;
        row.zone.rootKey = juce::jlimit (0, 127, zone.rootKey - semitones);
        row.zone.tuneCents = static_cast<float> (zone.tuneCents - semitones * 100);
        row.sampleEntry = entry;
        rows.push_back (std::move (row));
    }

    if (rows.empty())
        return false;

    writer.addInstrument (name, rows);
    return true;
}

int buildFactoryLibrary (const SoundFont& soundFont, LibraryWriter& writer)
{
    // The instruments as the SoundFont has them, played once to find each one's gain.
    LibraryWriter unity;
    juce::StringArray present;

    for (const auto& choice : choices)
        if (addInstrument (soundFont, 0, choice.program, choice.name, unity))
            present.add (choice.name);

    if (present.isEmpty())
        return 0;

    std::map<juce::String, float> gains;
    {
        const auto library = playable (unity);
        // Declared after the library it reads, so it is destroyed before the temporary file goes.
        Lyrebank engine ({ library->container });

        for (const auto& name : present)
        {
            engine.loader().loadInstrument (Layer::a, name, library->name);
            // The search always finds a match, because present holds names taken from choices.
            const auto program = std::find_if (std::begin (choices), std::end (choices), [&] (const Choice& c) { return name == c.name; })->program;
            // The smaller of two gains wins: headroom keeps the loudest frame within 16 bits, the
            // other brings the chord to the target. A loudest frame of 16384 and a chord peak of
            // 0.1 give about 2.0 and 5.0, so the gain is 2.0 and the chord stays below the target.
            const auto headroom = 32767.0f / static_cast<float> (std::max (1, loudestFrame (soundFont, program)));
            gains[name] = std::min (headroom, levelTarget / std::max (1.0e-6f, measureChord (engine, {}).peak));
        }
    }

    for (const auto& choice : choices)
    {
        if (! present.contains (choice.name))
            continue;

        addInstrument (soundFont, 0, choice.program, choice.name, writer, gains[choice.name]);
        Patch patch;
        patch.instruments = { juce::String (choice.name), juce::String() };
        patch.set (EngineParameter::masterGain, rowOf (EngineParameter::masterGain).defaultValue); // what a pairing changed
        writer.addPatch (choice.name, patch);
    }

    // Each pairing: the layers as loud as each other through the notes' body, the pair's chord
    // at the level of one instrument's.
    const auto library = playable (writer);
    Lyrebank engine ({ library->container });

    for (const auto& pairing : pairings)
    {
        if (! present.contains (pairing.layerA) || ! present.contains (pairing.layerB))
            continue;

        Patch patch;
        patch.instruments = { juce::String (pairing.layerA), juce::String (pairing.layerB) };
        patch.set (EngineParameter::layerBTune, pairing.tuneB);
        patch.set (EngineParameter::ampEnvAttack, pairing.attack);
        patch.set (EngineParameter::ampEnvRelease, pairing.release);
        patch.set (EngineParameter::layerAPan, -0.2f);
        patch.set (EngineParameter::layerBPan, 0.2f);

        // The patch is captured by reference, so each call measures the values set so far. Both
        // layers are loaded every time, so the two solo measurements below may run in either
        // order.
        const auto play = [&] (const char* a, const char* b) {
            engine.loader().loadInstrument (Layer::a, a, library->name);
            engine.loader().loadInstrument (Layer::b, b, library->name);
            return measureChord (engine, patch);
        };

        // Above 0 the balance lowers layer A, below 0 layer B.
        const auto ratio = std::max (1.0e-6f, play (pairing.layerA, "").bodyRms) / std::max (1.0e-6f, play ("", pairing.layerB).bodyRms);
        // With A twice as loud, ratio 2 gives 0.5; with A half as loud, ratio 0.5 gives -0.5.
        // Equal layers give 0, and the result stays between -1 and 1.
        patch.set (EngineParameter::layerBalance, ratio > 1.0f ? 1.0f - 1.0f / ratio : ratio - 1.0f);

        // Measured with the balance set but the master gain not yet, so the pair plays at the
        // default gain and the correction can be added to that default. A peak of 1.0 lowers it by
        // about 6 dB.
        const auto pairPeak = std::max (1.0e-6f, play (pairing.layerA, pairing.layerB).peak);
        const auto& master = rowOf (EngineParameter::masterGain);
        patch.set (EngineParameter::masterGain,
                   juce::jlimit (master.minimum, master.maximum, master.defaultValue + juce::Decibels::gainToDecibels (levelTarget / pairPeak)));
        writer.addPatch (pairing.name, patch);
    }

    return present.size();
}

} // namespace velotone::tools
