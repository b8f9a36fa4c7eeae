// Every factory patch played through the whole processor, and read back as the browser and the
// patch manager see it.

#include "support/ScopedDataRoot.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include "support/FactorySet.h"
#include "support/SoundPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace
{
using korvane::test::decibels;
using korvane::test::pictureDistance;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double renderSeconds = 3.0;

struct Note
{
    int number;
    double start, end;
    float velocity = 0.8f;
};

/** A phrase in the playing range of each category; sequences and arpeggios hold their keys. */
std::vector<Note> phraseFor (const juce::String& category)
{
    if (category == "Bass")
        return { { 36, 0.0, 0.35 }, { 43, 0.4, 0.75, 0.7f }, { 31, 0.8, 1.15, 0.9f }, { 38, 1.2, 1.9 } };
    if (category == "Lead")
        return { { 60, 0.0, 0.45 }, { 63, 0.4, 0.85 }, { 67, 0.8, 1.25, 0.9f }, { 72, 1.2, 2.0 } };
    if (category == "Pad")
        return { { 48, 0.0, 2.2 }, { 55, 0.0, 2.2 }, { 60, 0.0, 2.2 }, { 63, 0.0, 2.2 } };
    if (category == "Keys")
        return { { 48, 0.0, 0.7 }, { 55, 0.0, 0.7 }, { 64, 0.0, 0.7 }, { 53, 0.8, 1.6 }, { 57, 0.8, 1.6 }, { 60, 0.8, 1.6 } };
    if (category == "Pluck")
        return { { 60, 0.0, 0.3 }, { 64, 0.35, 0.65 }, { 67, 0.7, 1.0 }, { 72, 1.05, 1.35, 0.9f }, { 67, 1.4, 1.7 } };
    if (category == "Sequence")
        return { { 48, 0.0, 2.2 } };
    if (category == "Arpeggio")
        return { { 48, 0.0, 2.2 }, { 55, 0.0, 2.2 }, { 60, 0.0, 2.2 } };

    return { { 60, 0.0, 2.2 } };   // Init and effects: one held note
}


struct Metadata
{
    juce::String name, category, types, timbres, instrument, collection;
};

Metadata readMetadata (const juce::File& file)
{
    const auto xml = juce::XmlDocument::parse (file);
    const auto* m = xml != nullptr ? xml->getChildByName ("metadata") : nullptr;

    if (m == nullptr)
        return {};

    return { m->getStringAttribute ("name"), m->getStringAttribute ("category"), m->getStringAttribute ("types"),
             m->getStringAttribute ("timbres"), m->getStringAttribute ("instrument"), m->getStringAttribute ("collection") };
}

/** "PARAM" id to value, in the parameter's own units as a patch file keeps them. */
std::map<juce::String, double> parameterData (const juce::File& file)
{
    std::map<juce::String, double> values;
    const auto xml = juce::XmlDocument::parse (file);

    if (const auto* data = xml != nullptr ? xml->getChildByName ("parameter_data") : nullptr)
        for (const auto* param : data->getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");

    return values;
}

struct PatchRender
{
    Metadata metadata;
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
    std::vector<float> picture;
};

PatchRender renderPatch (const juce::File& file)
{
    const korvane::test::ScopedDataRoot dataRoot;
    Tarnex::TarnexAudioProcessor processor;
    processor.getPatchManager().loadPatchFile (file.getFullPathName());
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    PatchRender result;
    result.metadata = readMetadata (file);

    const auto at = [] (double seconds) { return static_cast<int> (seconds * sampleRate); };
    std::vector<std::pair<int, juce::MidiMessage>> events;

    for (const auto& note : phraseFor (result.metadata.category))
    {
        events.push_back ({ at (note.start), juce::MidiMessage::noteOn (1, note.number, note.velocity) });
        events.push_back ({ at (note.end), juce::MidiMessage::noteOff (1, note.number) });
    }

    const auto total = at (renderSeconds);
    juce::AudioBuffer<float> whole (2, total);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double sumOfSquares = 0.0;

    for (int position = 0; position < total; position += blockSize)
    {
        const int n = std::min (blockSize, total - position);
        buffer.setSize (2, n, false, false, true);
        midi.clear();

        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, when - position);

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            whole.copyFrom (channel, position, buffer, channel, 0, n);

            for (int i = 0; i < n; ++i)
            {
                const auto sample = buffer.getSample (channel, i);
                result.finite = result.finite && std::isfinite (sample);
                result.peak = std::max (result.peak, std::abs (sample));
                sumOfSquares += static_cast<double> (sample) * sample;
            }
        }
    }

    result.rms = std::sqrt (sumOfSquares / (2.0 * total));
    result.picture = korvane::test::soundPicture (whole, sampleRate);
    return result;
}


std::vector<juce::File> patchFiles()
{
    return korvane::test::sortedPatchFiles (juce::File (TARNEX_FACTORY_SOURCE));
}
} // namespace

// Each patch plays a phrase in its range: audible, finite, with headroom, as loud as the rest
// of the set, and unlike every other patch.
TEST (TarnexFactoryPatches, EveryPatchSoundsAndDiffersFromTheOthers)
{
    const auto files = patchFiles();
    ASSERT_GE (files.size(), 32u);

    std::vector<PatchRender> renders;
    for (const auto& file : files)
        renders.push_back (renderPatch (file));

    std::vector<double> loudness;
    for (const auto& r : renders)
        loudness.push_back (decibels (r.rms));
    const auto median = korvane::test::medianOf (loudness);

    for (const auto& r : renders)
    {
        SCOPED_TRACE (r.metadata.name.toStdString() + " (" + r.metadata.category.toStdString() + "): peak "
                      + std::to_string (decibels (r.peak)) + " dBFS, RMS " + std::to_string (decibels (r.rms))
                      + " dBFS, median " + std::to_string (median));
        EXPECT_TRUE (r.finite);
        EXPECT_GT (r.rms, 0.0);
        EXPECT_GE (decibels (r.peak), -12.0);
        EXPECT_LE (decibels (r.peak), -1.0);
        EXPECT_LE (std::abs (decibels (r.rms) - median), 6.0);
    }

    for (size_t i = 0; i < renders.size(); ++i)
        for (size_t j = i + 1; j < renders.size(); ++j)
            EXPECT_GT (pictureDistance (renders[i].picture, renders[j].picture), 1.5)
                << renders[i].metadata.name << " sounds like " << renders[j].metadata.name;
}

// The set a browser lists: every category present, each patch tagged, named after its file.
TEST (TarnexFactoryPatches, SetIsTaggedForTheBrowser)
{
    std::map<juce::String, int> perCategory;

    for (const auto& file : patchFiles())
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto metadata = readMetadata (file);
        EXPECT_EQ (metadata.name + ".xml", file.getFileName());
        EXPECT_EQ (metadata.instrument, "Tarnex");
        EXPECT_EQ (metadata.collection, "Factory");
        ++perCategory[metadata.category];

        if (metadata.category != "Init")
        {
            EXPECT_TRUE (metadata.types.endsWith (",") && metadata.types.startsWith (metadata.category));
            EXPECT_TRUE (metadata.timbres.endsWith (",") && metadata.timbres.length() > 1);
        }
    }

    EXPECT_EQ (perCategory["Init"], 1);

    for (const auto* category : { "Bass", "Lead", "Pad", "Keys", "Pluck", "Sequence", "Arpeggio", "Effect" })
    {
        SCOPED_TRACE (category);
        EXPECT_GT (perCategory[category], 0);
    }
}

// A patch loads every value it carries, and saving it again writes the same parameter data.
TEST (TarnexFactoryPatches, LoadedPatchSavesBackTheSameParameters)
{
    for (const auto& file : patchFiles())
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const korvane::test::ScopedDataRoot dataRoot;
        Tarnex::TarnexAudioProcessor processor;
        auto& manager = processor.getPatchManager();
        manager.loadPatchFile (file.getFullPathName());

        const auto stored = parameterData (file);
        ASSERT_FALSE (stored.empty());

        for (const auto& [id, value] : stored)
            if (auto* parameter = processor.getValueTreeState().getParameter (id))
                EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), value, 1.0e-5 * std::max (1.0, std::abs (value))) << id;
            else
                ADD_FAILURE() << "no parameter " << id;

        const auto folder = Tarnex::Paths::userPatchFolder();
        ASSERT_TRUE (folder.createDirectory());
        auto metadata = manager.getCurrentPatch().getChildWithName ("metadata").createCopy();
        ASSERT_TRUE (manager.savePatch (metadata, folder, false));

        const auto saved = parameterData (folder.getChildFile (file.getFileName()));
        ASSERT_EQ (saved.size(), stored.size());

        for (const auto& [id, value] : stored)
            EXPECT_NEAR (saved.at (id), value, 1.0e-6) << id;
    }
}
