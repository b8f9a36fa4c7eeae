/*
 * Renders patches from a freshly built library through the whole plug-in processor, without an
 * audio device, and checks how loud they come out. The fixture converts a SoundFont into one
 * container file before each test and removes the folder afterwards. A measurement then loads a
 * patch by name into a new processor, plays a chord block by block and reduces the output to a
 * peak and an RMS in dBFS. Each render has its own processor, so no ringing notes or settings
 * carry over from one to the next.
 */
#include "TinyLibrary.h"

#include "velotone-library/FactoryLibrary.h"
#include "velotone-library/SoundFont.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// The factory library as an install makes it, from the General MIDI SoundFont, played the way
// a player tries an instrument: a four-note chord at velocity 100 at the default settings.
namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

struct FactoryLevels : ::testing::Test
{
    void SetUp() override
    {
        const juce::File soundFontFile (VELOTONE_TEST_SOUNDFONT);

        // Skipping in SetUp also keeps the test body from running, but TearDown still runs.
        if (! soundFontFile.existsAsFile())
            GTEST_SKIP() << "no General MIDI SoundFont at " << soundFontFile.getFullPathName();

        const velotone::tools::SoundFont soundFont (soundFontFile);
        velotone::tools::LibraryWriter writer;
        ASSERT_GT (velotone::tools::buildFactoryLibrary (soundFont, writer), 0);
        ASSERT_TRUE (writer.writeTo (velotone_test::libraryFolder().getChildFile ("Library.cpt3")).wasOk());
    }

    void TearDown() override { velotone_test::libraryFolder().deleteRecursively(); }

    /** A new processor with the patch loaded, or with one of its layers emptied. */
    static std::unique_ptr<VelotoneProLEAudioProcessor> withPatch (const juce::String& patch, int emptyLayer = -1)
    {
        auto p = std::make_unique<VelotoneProLEAudioProcessor>();
        // EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns one.
        EXPECT_TRUE (p->loadPatch (patch, "Library")) << patch;

        // Runs after the patch load, which fills the layers. 0 empties A and leaves B, 1 empties B
        // and leaves A, and the default of -1 keeps both.
        if (emptyLayer >= 0)
            p->engine->loader().loadInstrument (static_cast<velotone::Layer> (emptyLayer), {}, "Library");

        return p;
    }

    struct Level
    {
        double peak, bodyRms; // dBFS; RMS over the first second
    };

    /** C4 E4 G4 C5 at velocity 100, held for two seconds. */
    static Level playChord (VelotoneProLEAudioProcessor& p)
    {
        // JUCE leaves it to the host to set the rate and block size before prepareToPlay, and here
        // the test is the host.
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        double squares = 0.0;
        int counted = 0;

        // Whole blocks only: 88200 / 512 is 172.3, so 173 blocks are rendered, slightly over two
        // seconds.
        for (int block = 0; block * blockSize < 2 * rate; ++block)
        {
            midi.clear();

            // The notes start in the first block only, and no note-off follows, so they stay held
            // to the end.
            if (block == 0)
                for (const int note : { 60, 64, 67, 72 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);

            p.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
            {
                peak = std::max (peak, buffer.getMagnitude (c, 0, blockSize));

                if (block * blockSize < rate)
                {
                    // Squaring turns each block's RMS back into mean power. The blocks are equally
                    // long, so the plain average of these squares is the mean power of the whole
                    // stretch; averaging the RMS values themselves would not be. 87 blocks of two
                    // channels give a count of 174.
                    const auto rms = static_cast<double> (buffer.getRMSLevel (c, 0, blockSize));
                    squares += rms * rms;
                    ++counted;
                }
            }
        }

        p.releaseResources();
        // The floor of -200 keeps silence a finite number that the comparisons can handle.
        return { juce::Decibels::gainToDecibels (static_cast<double> (peak), -200.0),
                 juce::Decibels::gainToDecibels (std::sqrt (squares / counted), -200.0) };
    }
};
} // namespace

TEST_F (FactoryLevels, EveryInstrumentsChordPeaksNearMinusSixDecibels)
{
    const auto names = withPatch ("01 Flute")->engine->loader().getInstrumentNames ("Library");
    ASSERT_GE (names.size(), 20);

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto p = withPatch (name);
        // The loop takes instrument names but loads patches, so this makes sure that the patch of
        // that name really plays that instrument.
        ASSERT_EQ (p->getLayerInstrument ("A"), name);
        const auto peak = playChord (*p).peak;
        EXPECT_GE (peak, -9.0);
        EXPECT_LE (peak, -3.0);
    }
}

TEST_F (FactoryLevels, BothLayersOfEveryTwoLayerPatchAreHeard)
{
    int pairs = 0;

    for (const auto& name : withPatch ("01 Flute")->engine->loader().getPatchNames ("Library"))
    {
        const auto p = withPatch (name);

        if (p->getLayerInstrument ("B").isEmpty())
            continue;

        SCOPED_TRACE (name);
        ++pairs;
        const auto both = playChord (*p);
        // Emptying layer 1 leaves A alone, and emptying layer 0 leaves B alone.
        const auto a = playChord (*withPatch (name, 1));
        const auto b = playChord (*withPatch (name, 0));
        EXPECT_NEAR (a.bodyRms, b.bodyRms, 3.0) << "through the notes' body, in dBFS";
        EXPECT_GE (both.peak, -9.0);
        EXPECT_LE (both.peak, -3.0);
    }

    // Without this, a library with no two-layer patches would pass with nothing measured.
    EXPECT_GE (pairs, 5);
}
