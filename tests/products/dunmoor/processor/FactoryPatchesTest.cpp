/*
 * Each factory patch is rendered offline through a fresh processor, playing a phrase chosen by the
 * category in the patch's own metadata, and is then judged against the rest of the set. The work
 * runs in two passes: renderPatch reduces each file to peak, RMS, a finite flag and a sound
 * picture, and the test then compares those results, because the loudness median is known only
 * once every patch has been rendered. A second test makes no sound and checks just the XML
 * metadata.
 */
#include "ProcessorFixture.h"

#include "support/FactorySet.h"
#include "support/SoundPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace dunmoor_test;

namespace
{
using korvane::test::decibels;
using korvane::test::pictureDistance;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// The longest phrases release their keys at 2.2 s, so 3 s leaves 0.8 s of release and effect tail
// in the measurement.
constexpr double renderSeconds = 3.0;

// Times are in seconds from the start of the render. Entries with three values take the default
// velocity.
struct Note
{
    int number;
    double start, end;
    float velocity = 0.8f;
};

/** A phrase in the playing range of each category; sequences and arpeggios hold their keys. */
std::vector<Note> phraseFor (const juce::String& category)
{
    // Each lead note starts 0.05 s before the previous one ends (0.4 against 0.45), so the keys
    // overlap as in legato playing.
    if (category == "Lead")
        return { { 60, 0.0, 0.45 }, { 63, 0.4, 0.85 }, { 67, 0.8, 1.25, 0.9f }, { 72, 1.2, 2.0 } };
    if (category == "Sequence")
        return { { 36, 0.0, 2.2 } };
    if (category == "Arpeggio")
        return { { 48, 0.0, 2.2 }, { 51, 0.0, 2.2 }, { 55, 0.0, 2.2 } };
    if (category == "Pad")
        return { { 48, 0.0, 2.2 }, { 55, 0.0, 2.2 }, { 60, 0.0, 2.2 }, { 63, 0.0, 2.2 } };
    if (category == "Keys")
        return { { 48, 0.0, 0.7 }, { 55, 0.0, 0.7 }, { 64, 0.0, 0.7 }, { 53, 0.8, 1.6 }, { 57, 0.8, 1.6 }, { 60, 0.8, 1.6 } };
    if (category == "Effect")
        return { { 48, 0.0, 2.2 } };

    // Also the fallback: a patch with an empty or unlisted category plays this phrase. Its notes
    // are separated by gaps of 0.05 s.
    return { { 36, 0.0, 0.35 }, { 43, 0.4, 0.75, 0.7f }, { 31, 0.8, 1.15, 0.9f }, { 38, 1.2, 1.9 } };  // basses
}


struct PatchRender
{
    juce::String name, category;
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
    std::vector<float> picture;
};

// The processor is prepared and seeded before the patch is loaded. The fixed seed is the same for
// every patch, so random starts do not shift the results from run to run.
PatchRender renderPatch (const juce::File& file)
{
    auto processor = makeProcessor();
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->getSynthesiser().setRandomSeed (1);
    processor->patchManager.loadPatchFile (file);

    PatchRender result;
    // The file is parsed a second time here just for its metadata, and the metadata pointer is
    // valid only while xml lives. Without metadata the file name stands in for the name and the
    // category stays empty.
    const auto xml = juce::XmlDocument::parse (file);
    const auto* metadata = xml != nullptr ? xml->getChildByName ("metadata") : nullptr;
    result.name = metadata != nullptr ? metadata->getStringAttribute ("name") : file.getFileNameWithoutExtension();
    result.category = metadata != nullptr ? metadata->getStringAttribute ("category") : juce::String();

    const auto at = [] (double seconds) { return static_cast<juce::int64> (seconds * sampleRate); };
    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;

    for (const auto& note : phraseFor (result.category))
    {
        events.push_back ({ at (note.start), juce::MidiMessage::noteOn (1, note.number, note.velocity) });
        events.push_back ({ at (note.end), juce::MidiMessage::noteOff (1, note.number) });
    }

    const auto total = static_cast<int> (at (renderSeconds));
    // The capture buffer must hold the full 144000 frames, since the renderer copies each block to
    // its offset from the start.
    juce::AudioBuffer<float> whole (2, total);
    Renderer renderer { *processor, blockSize };
    const auto levels = renderer.render (total, events, &whole);
    // playHead is declared after processor and so is destroyed first; detaching it keeps the
    // processor from holding a dangling pointer.
    processor->setPlayHead (nullptr);

    result.peak = levels.peak;
    result.finite = levels.finite;
    result.rms = levels.rms;
    result.picture = korvane::test::soundPicture (whole, sampleRate);
    return result;
}


/** Kept bit-exact for the reference renders and saved projects; they play quieter than the
    recipes' floor (Init is one saw at the default volume). */
const juce::StringArray handKept { "Init", "Spider Bytes" };

class FactoryPatchesTest : public ::testing::Test
{
protected:
    korvane::test::ScopedDataRoot dataRoot;

    static std::vector<juce::File> patchFiles() { return korvane::test::sortedPatchFiles (factorySourceFolder()); }
};
} // namespace

// Each patch plays a phrase in its range: audible, finite, with headroom, as loud as the rest
// of the set, and unlike every other patch.
TEST_F (FactoryPatchesTest, EveryPatchSoundsAndDiffersFromTheOthers)
{
    const auto files = patchFiles();
    // Stops here when the folder is missing or short, before a median is taken of too few patches
    // or none.
    ASSERT_GE (files.size(), 48u);

    std::vector<PatchRender> renders;
    for (const auto& file : files)
        renders.push_back (renderPatch (file));

    std::vector<double> loudness;
    for (const auto& r : renders)
        loudness.push_back (decibels (r.rms));
    // The hand-kept patches count towards the median too. A median is used so that a few very loud
    // or quiet patches hardly move the target.
    const auto median = korvane::test::medianOf (loudness);

    for (const auto& r : renders)
    {
        SCOPED_TRACE (r.name.toStdString() + " (" + r.category.toStdString() + "): peak "
                      + std::to_string (decibels (r.peak)) + " dBFS, RMS " + std::to_string (decibels (r.rms))
                      + " dBFS, median " + std::to_string (median));
        EXPECT_TRUE (r.finite);
        EXPECT_GT (r.rms, 0.0);
        // The exemption covers just the peak floor. Hand-kept patches must still stay below the
        // ceiling and near the median.
        if (! handKept.contains (r.name))
        {
            EXPECT_GE (decibels (r.peak), -12.0);
        }
        EXPECT_LE (decibels (r.peak), -1.0);
        // With a median of -20 dBFS, for example, a patch may lie between -26 and -14 dBFS.
        EXPECT_LE (std::abs (decibels (r.rms) - median), 6.0);
    }

    // Starting j at i + 1 compares each pair once and no patch with itself. Pairs are limited to
    // one category because both then played the same phrase, so a distance comes from the patches
    // and not from the notes.
    for (size_t i = 0; i < renders.size(); ++i)
        for (size_t j = i + 1; j < renders.size(); ++j)
            if (renders[i].category == renders[j].category)
            {
                EXPECT_GT (pictureDistance (renders[i].picture, renders[j].picture), 1.5)
                    << renders[i].name << " sounds like " << renders[j].name;
            }
}

// The set a browser lists: every category present, basses the largest group, each patch tagged.
TEST_F (FactoryPatchesTest, SetIsTaggedForTheBrowser)
{
    std::map<juce::String, int> perCategory;

    for (const auto& file : patchFiles())
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);
        const auto* metadata = xml->getChildByName ("metadata");
        ASSERT_NE (metadata, nullptr);
        EXPECT_EQ (metadata->getStringAttribute ("name") + ".xml", file.getFileName());
        EXPECT_EQ (metadata->getStringAttribute ("instrument"), "Dunmoor");
        EXPECT_EQ (metadata->getStringAttribute ("collection"), "Dunmoor");
        // A patch without a category is counted under the empty string, which no check below looks
        // at.
        ++perCategory[metadata->getStringAttribute ("category")];

        if (metadata->getStringAttribute ("name") != "Init")
        {
            // The tag lists end in a comma, so this also fails when the attribute is missing or
            // empty.
            EXPECT_TRUE (metadata->getStringAttribute ("types").endsWith (","));
            EXPECT_TRUE (metadata->getStringAttribute ("timbres").endsWith (","));
        }
    }

    for (const auto* category : { "Bass", "Lead", "Sequence", "Arpeggio", "Pad", "Keys", "Effect" })
    {
        SCOPED_TRACE (category);
        // Indexing the map creates a zero for a category that never occurred, so a missing one
        // fails here. Bass is compared with itself below, and a tie with Bass passes.
        EXPECT_GT (perCategory[category], 0);
        EXPECT_LE (perCategory[category], perCategory["Bass"]);
    }
}
