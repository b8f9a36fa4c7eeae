#include "velotone-library/FactoryLibrary.h"

#include "velotone-library/AiffWriter.h"

#include <map>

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

    struct Pairing
    {
        const char* name;
        const char* layerA;
        const char* layerB;
        float balance, tuneB, attack, release;
    };

    constexpr Pairing pairings[] {
        { "Piano & Strings", "02 Grand Piano", "07 Strings", 0.3f, 0.0f, 0.002f, 0.8f },
        { "Flute & Harp", "01 Flute", "17 Harp", 0.0f, 12.0f, 0.01f, 0.6f },
        { "Brass & Strings", "11 Brass Section", "07 Strings", 0.0f, 0.0f, 0.02f, 0.5f },
        { "Choir & Pad", "21 Choir Aahs", "19 Warm Pad", 0.0f, 0.0f, 0.15f, 1.5f },
        { "EP & Vibes", "03 Electric Piano", "05 Vibraphone", 0.4f, 0.0f, 0.002f, 0.7f },
        { "Organ & Voices", "04 Church Organ", "22 Voice Oohs", 0.2f, 0.0f, 0.05f, 0.8f },
        { "Octave Strings", "08 Violin", "09 Cello", 0.0f, -12.0f, 0.08f, 0.9f },
    };

    constexpr std::size_t longestSampleFrames = 12 * 44100; // keeps the library small
} // namespace

bool addInstrument (const SoundFont& soundFont, int bank, int program, const juce::String& name, LibraryWriter& writer)
{
    std::vector<MapZone> rows;
    std::map<juce::String, juce::String> written; // sample name -> entry

    for (auto& zone : soundFont.zonesOf (bank, program))
    {
        const auto channels = static_cast<std::size_t> (zone.numChannels);
        const auto key = juce::String (program) + " " + zone.sampleName + (zone.numChannels == 2 ? " stereo" : "");
        auto& entry = written[key];

        if (entry.isEmpty())
        {
            AiffContents aiff;
            aiff.numChannels = zone.numChannels;
            aiff.sampleRate = zone.sampleRate;
            aiff.frames = std::move (zone.frames);
            aiff.hasInstrument = true;
            aiff.baseNote = zone.rootKey;

            if (zone.looped)
            {
                aiff.loopStart = zone.loopStart;
                aiff.loopEnd = zone.loopEnd;
            }

            // A long one-shot sample is cut and faded; a looped one already ends at its loop.
            const auto playable = zone.looped ? static_cast<std::size_t> (zone.loopEnd) : aiff.frames.size() / channels;
            const auto keep = std::min (playable, longestSampleFrames);
            aiff.frames.resize (std::min (aiff.frames.size(), (zone.looped ? std::max<std::size_t> (keep, zone.loopEnd) : keep) * channels));

            if (! zone.looped && keep == longestSampleFrames)
            {
                const auto fade = std::size_t (4410);
                for (std::size_t i = 0; i < fade; ++i)
                    for (std::size_t c = 0; c < channels; ++c)
                    {
                        auto& v = aiff.frames[(keep - fade + i) * channels + c];
                        v = static_cast<std::int16_t> (v * static_cast<float> (fade - i) / fade);
                    }
            }

            const auto safeName = (name + " " + zone.sampleName).retainCharacters (
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_()#");
            entry = writer.addSample (safeName + " " + juce::String (written.size()), writeAiff (aiff));
        }

        // Whole semitones of tuning move the root key; the map keeps the rest in cents.
        const auto semitones = juce::roundToInt (zone.tuneCents / 100.0);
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
    int made = 0;
    juce::StringArray present;

    for (const auto& choice : choices)
    {
        if (! addInstrument (soundFont, 0, choice.program, choice.name, writer))
            continue;

        ++made;
        present.add (choice.name);
        Patch patch;
        patch.instruments = { juce::String (choice.name), juce::String() };
        writer.addPatch (choice.name, patch);
    }

    for (const auto& pairing : pairings)
    {
        if (! present.contains (pairing.layerA) || ! present.contains (pairing.layerB))
            continue;

        Patch patch;
        patch.instruments = { juce::String (pairing.layerA), juce::String (pairing.layerB) };
        patch.set (EngineParameter::layerBalance, pairing.balance);
        patch.set (EngineParameter::layerBTune, pairing.tuneB);
        patch.set (EngineParameter::ampEnvAttack, pairing.attack);
        patch.set (EngineParameter::ampEnvRelease, pairing.release);
        patch.set (EngineParameter::layerAPan, -0.2f);
        patch.set (EngineParameter::layerBPan, 0.2f);
        writer.addPatch (pairing.name, patch);
    }

    return made;
}

} // namespace velotone::tools
