/*
 * Drives the whole plug-in through createPluginFilter against a tiny library on disk and checks
 * loading, patches, parameter texts, saved state, MIDI routing and rendering. The processor scans
 * the library folder while it is constructed, so the fixture writes the library first and a test
 * that needs other files changes the folder before it calls make(). Tests then look at the
 * processor's public state or at the audio from processBlock. The folder is shared by all tests
 * here, so the fixture empties it before and after each one.
 */
#include "TinyLibrary.h"

#include "velotone/processor/StateIds.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include "velotone-library/LibraryWriter.h"

#include "support/AllocationCounter.h"
#include "support/CapturedOutput.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <algorithm>
#include <cmath>
#include <regex>

using namespace velotone_test;
namespace ids = velotone::stateIds;

namespace
{
struct ProcessorFixture : ::testing::Test
{
    ProcessorFixture()
    {
        // A run that ended early may have left files behind, and the tests compare the exact list
        // of libraries, so leftovers would make them fail.
        folder.deleteRecursively();
        writeTinyLibrary (folder);
    }

    ~ProcessorFixture() override { folder.deleteRecursively(); }

    // Gives null when the factory's object has another type; the first test asserts that this does
    // not happen. Each call scans the folder anew, so files changed since the last call are picked
    // up.
    static std::unique_ptr<VelotoneProLEAudioProcessor> make()
    {
        return std::unique_ptr<VelotoneProLEAudioProcessor> (dynamic_cast<VelotoneProLEAudioProcessor*> (createPluginFilter()));
    }

    static float valueOf (VelotoneProLEAudioProcessor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); }

    juce::File folder = libraryFolder();
};

// Keeps the names of changed properties in order, repeats included. ValueTree calls its listeners
// inside setProperty, so a test can read the list straight after the call that made the change.
struct PropertyCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override { changed.add (property.toString()); }
    juce::StringArray changed;
};

// Plays half a second with two notes and returns the RMS over both channels. It adds to
// *allocationsAfterFirst and combines with *finite, so the caller must start them at 0 and true.
// Note 76 gets no note-off and is held to the end.
double renderRms (juce::AudioProcessor& processor, double rate, int blockSize, std::size_t* allocationsAfterFirst, bool* finite)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    const auto total = static_cast<int> (rate * 0.5);
    const std::vector<std::pair<int, juce::MidiMessage>> events {
        { static_cast<int> (rate * 0.01), juce::MidiMessage::noteOn (1, 69, 0.8f) },
        { static_cast<int> (rate * 0.05), juce::MidiMessage::noteOn (1, 76, 0.6f) },
        { static_cast<int> (rate * 0.30), juce::MidiMessage::noteOff (1, 69) },
    };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Room is reserved before the loop, so events added to this buffer inside the counted call
    // need not make it grow.
    midi.ensureSize (4096);
    double sum = 0.0;

    for (int position = 0, index = 0; position < total; position += blockSize, ++index)
    {
        const int n = std::min (blockSize, total - position);
        // The final argument lets the buffer change length within its first allocation. At 44100
        // Hz with blocks of 512 there are 22050 frames, so the 44th block holds just 34.
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        // The window is half open, so an event on a block boundary goes to one block and not to
        // two. At 44100 Hz and 512 frames, the event at 2205 falls in the block from 2048 and gets
        // offset 157.
        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, when - position);

        {
            // The counter's scope encloses little but processBlock, which keeps the test's own
            // MIDI and buffer work out of the sum. The first block is rendered but not counted.
            korvane::test::AllocationCounter counter;
            processor.processBlock (buffer, midi);
            if (index > 0)
                *allocationsAfterFirst += counter.allocations();
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const auto v = buffer.getSample (c, i);
                *finite = *finite && std::isfinite (v);
                sum += static_cast<double> (v) * v;
            }
    }

    processor.releaseResources();
    // sum holds the squares of two channels, hence twice the frame count.
    return std::sqrt (sum / (2.0 * total));
}
} // namespace

TEST_F (ProcessorFixture, HasOneOutputBusAndLoadsTheFactoryFlute)
{
    const auto p = make();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p->getMainBusNumInputChannels(), 0);

    EXPECT_EQ (p->getLayerInstrument ("A"), "01 Flute");
    EXPECT_EQ (p->getLayerInstrument ("B"), "");
    EXPECT_EQ (p->getLayerInstrument ("C"), "");
    EXPECT_EQ (p->patchInfo.getType(), ids::patchInfo);
    EXPECT_EQ (p->patchInfo[ids::library].toString(), "Library");
    EXPECT_EQ (p->patchInfo[ids::layerAInstrument].toString(), "01 Flute");
    // The constructor records the library and the instrument but no patch name; the name appears
    // once loadPatch succeeds.
    EXPECT_FALSE (p->patchInfo.hasProperty (ids::name));
    EXPECT_EQ (p->midiChannel.load(), 0);
    EXPECT_EQ (p->midiChannelChanged.load(), 0);

    for (const char* id : { "LayerASampleReverse", "LayerBSampleReverse", "LayerAPan", "LayerBPan", "LayerATune", "LayerBTune",
                            "MasterGain", "AmpEnvAttack", "AmpEnvRelease", "LayerBalance" })
        EXPECT_NE (p->parameters.getParameter (id), nullptr) << id;
}

TEST_F (ProcessorFixture, LibraryListStartsWithTheFactoryLibrary)
{
    // Zeta is written before Alpha so that the expected order cannot come from the order of
    // creation. Library comes first although Alpha sorts before it, and the damaged and the
    // foreign file are left out.
    writeTinyLibrary (folder, "Zeta.cpt3");
    writeTinyLibrary (folder, "Alpha.cpt3");
    folder.getChildFile ("Damaged.cpt3").replaceWithText ("not a container");
    folder.getChildFile ("notes.txt").replaceWithText ("ignored");

    std::vector<juce::String> names;
    const auto p = make();
    for (const auto& library : p->libraries)
        names.push_back (library.getLibraryName());
    EXPECT_EQ (names, (std::vector<juce::String> { "Library", "Alpha", "Zeta" }));

    // Without the factory file the list is empty even though Alpha and Zeta are still there and
    // readable.
    folder.getChildFile ("Library.cpt3").deleteFile();
    const auto withoutFactory = make();
    EXPECT_TRUE (withoutFactory->libraries.empty());
    EXPECT_EQ (withoutFactory->getLayerInstrument ("A"), "");
    EXPECT_FALSE (withoutFactory->patchInfo.hasProperty (ids::library));
}

// A name length that reads as megabytes, with the bytes really there, once took hours to
// decode inside the constructor. The guard only stops a hang; speed is measured in bench/.
TEST_F (ProcessorFixture, LibrariesWithOverlongNamesAreRefusedWithOneMessage)
{
    // One damaged file per case. Under its own name it leaves the factory library usable; written
    // over Library.cpt3 it takes the factory library away, so no library is expected.
    struct Case
    {
        const char* fileName;
        std::size_t nameBytes;
        std::vector<juce::String> libraries;
    };

    const std::vector<Case> cases {
        { "Damaged.cpt3", 100'000, { "Library" } },
        { "Damaged.cpt3", 1'000'000, { "Library" } },
        { "Damaged.cpt3", 16u << 20, { "Library" } },
        { "Library.cpt3", 16u << 20, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fileName) + ", name of " + juce::String (c.nameBytes) + " bytes");
        const auto damaged = writeLibraryWithLongName (folder, c.fileName, c.nameBytes);
        std::unique_ptr<VelotoneProLEAudioProcessor> p;
        // Capturing has to begin before make(), since the scan that prints the message runs in the
        // constructor.
        korvane::test::CapturedOutput output;
        {
            const korvane::test::HangGuard guard (std::chrono::seconds (20), "a scan of a library with a long entry name");
            p = make();
        }

        std::vector<juce::String> names;
        for (const auto& library : p->libraries)
            names.push_back (library.getLibraryName());
        EXPECT_EQ (names, c.libraries);
        // The two counts together say that one line names the file and that this same line gives
        // the reason.
        EXPECT_EQ (output.linesWith ({ c.fileName }).size(), 1u);
        EXPECT_EQ (output.linesWith ({ c.fileName, "refused", "name length" }).size(), 1u);
        damaged.deleteFile();
    }
}

TEST_F (ProcessorFixture, EachLibraryProblemIsReportedOnceNamingTheLibraryAndTheEntry)
{
    // Overwrites the fixture's Library.cpt3 with one that holds two faults: a sample cut to half
    // its bytes and a map with an unreadable version. Each must lead to one message, however often
    // it is met.
    velotone::tools::LibraryWriter writer;
    auto broken = velotone::tools::writeAiff (sineSample (1));
    broken.setSize (broken.getSize() / 2);
    const auto brokenEntry = writer.addSample ("broken", broken);
    const auto goodEntry = writer.addSample ("sine", velotone::tools::writeAiff (sineSample (1)));

    // 27 zones share the damaged sample; the top zone plays.
    std::vector<velotone::MapZone> zones;
    // Keys 0 to 26 each get a row that points at the same damaged entry, so reporting per zone
    // would print 27 lines in place of one.
    for (int key = 0; key < 27; ++key)
    {
        velotone::MapZone row;
        row.zone.lowKey = row.zone.highKey = key;
        row.sampleEntry = brokenEntry;
        zones.push_back (row);
    }
    velotone::MapZone good;
    good.zone.lowKey = 60;
    good.zone.rootKey = sineRootKey;
    good.sampleEntry = goodEntry;
    zones.push_back (good);
    writer.addInstrument ("01 Flute", zones);

    const juce::String unreadableMap ("version 2\n");
    writer.addRaw ("Instruments", "Instruments/Unreadable.map", juce::MemoryBlock (unreadableMap.toRawUTF8(), unreadableMap.getNumBytesAsUTF8()));
    velotone::Patch patch;
    // The first layer asks for the unreadable map, the second for an instrument that still plays
    // through its good zone.
    patch.instruments = { juce::String ("Unreadable"), juce::String ("01 Flute") };
    writer.addPatch ("Both", patch);
    ASSERT_TRUE (writer.writeTo (folder.getChildFile ("Library.cpt3")).wasOk());

    korvane::test::CapturedOutput output;
    const auto p = make();
    EXPECT_EQ (p->getLayerInstrument ("A"), "01 Flute");
    // The patch loads twice on purpose: the instrument has already been read for layer A in the
    // constructor, and neither that nor the repeat may print a message again. A map that cannot be
    // read does not make loadPatch fail.
    ASSERT_TRUE (p->loadPatch ("Both", "Library"));
    ASSERT_TRUE (p->loadPatch ("Both", "Library"));

    const auto aboutSample = output.linesWith ({ "\"Library\"", "\"Samples/broken.aif\"", "AIFF" });
    const auto aboutMap = output.linesWith ({ "\"Library\"", "\"Instruments/Unreadable.map\"", "version" });
    EXPECT_EQ (aboutSample.size(), 1u);
    EXPECT_EQ (aboutMap.size(), 1u);
    // This total catches messages the two narrower filters would miss: one for the sample plus one
    // for the map makes 2.
    EXPECT_EQ (output.linesWith ({ "Velotone" }).size(), 2u) << "nothing else is reported";
    EXPECT_EQ (p->getLayerInstrument ("B"), "01 Flute");
}

TEST_F (ProcessorFixture, LoadPatchRecordsItsInfoWithSynchronousNotification)
{
    const auto p = make();
    // Declared after p and so destroyed before it, which is why the listener is removed at the end
    // of the test.
    PropertyCounter counter;
    p->patchInfo.addListener (&counter);

    ASSERT_TRUE (p->loadPatch ("Pair", "Library"));
    EXPECT_TRUE (counter.changed.contains ("NAME") && counter.changed.contains ("LAYER_B_INSTRUMENT")) << counter.changed.joinIntoString (",");
    EXPECT_EQ (p->patchInfo[ids::name].toString(), "Pair");
    EXPECT_EQ (p->patchInfo[ids::layerBInstrument].toString(), "Stereo");
    EXPECT_EQ (p->getLayerInstrument ("B"), "Stereo");
    EXPECT_FLOAT_EQ (valueOf (*p, "LayerBTune"), 12.0f);
    EXPECT_NEAR (valueOf (*p, "LayerBalance"), 0.25f, 1.0e-5f);
    EXPECT_EQ (p->engine->getPatchName(), "Pair");

    // What the patch cannot load is left as it was.
    ASSERT_TRUE (p->loadPatch ("Partial", "Library"));
    EXPECT_EQ (p->getLayerInstrument ("A"), "01 Flute");
    EXPECT_EQ (p->getLayerInstrument ("B"), "Ramp");
    EXPECT_NEAR (valueOf (*p, "LayerBalance"), -0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ (valueOf (*p, "LayerBTune"), 12.0f);

    // Clearing the list first means that a change recorded from here on could come only from the
    // two failing loads. They must leave the info untouched, so the name is still Partial.
    counter.changed.clear();
    EXPECT_FALSE (p->loadPatch ("No Such Patch", "Library"));
    EXPECT_FALSE (p->loadPatch ("Pair", "No Such Library"));
    EXPECT_TRUE (counter.changed.isEmpty());
    EXPECT_EQ (p->patchInfo[ids::name].toString(), "Partial");
    p->patchInfo.removeListener (&counter);
}

TEST_F (ProcessorFixture, EveryParameterTextShowsItsUnitAndReadsBackToItsValue)
{
    // One row per parameter: the text of a new processor, a text as a user might type it, the
    // plain value it must give, and the text shown for that value. Typed "1.5 s" becomes 1.5,
    // while "250 ms" becomes 0.25, so times are held in seconds.
    struct Row
    {
        const char* id;
        const char* defaultText;
        const char* typed;
        float value;
        const char* shown;
    };

    const std::vector<Row> rows {
        { "LayerATune", "0.00 st", "+7 st", 7.0f, "+7.00 st" },
        { "LayerBTune", "0.00 st", "-12", -12.0f, "-12.00 st" },
        { "LayerAPan", "C", "50 % L", -0.5f, "50 % L" },
        { "LayerBPan", "C", "r 25", 0.25f, "25 % R" },
        { "LayerASampleReverse", "Off", "On", 1.0f, "On" },
        { "LayerBSampleReverse", "Off", "off", 0.0f, "Off" },
        { "LayerBalance", "0 %", "30 % B", 0.3f, "30 % B" },
        { "AmpEnvAttack", "2.0 ms", "1.5 s", 1.5f, "1.50 s" },
        { "AmpEnvRelease", "400 ms", "250 ms", 0.25f, "250 ms" },
        { "FilterCutoff", "20000 Hz", "1.5 kHz", 1500.0f, "1500 Hz" },
        { "FilterResonance", "0 %", "50 %", 0.5f, "50 %" },
        { "EnsembleAmount", "0 %", "75", 0.75f, "75 %" },
        { "DelayTime", "350 ms", "0.5 s", 0.5f, "500 ms" },
        { "DelayFeedback", "30 %", "90 %", 0.9f, "90 %" },
        { "DelayMix", "0 %", "50 %", 0.5f, "50 %" },
        { "MasterGain", "-3.0 dB", "-inf dB", -60.0f, "-inf dB" },
    };

    const auto p = make();
    // Matches a point followed by three or more digits, so shown numbers may have two decimals at
    // most.
    const std::regex tooPrecise ("[.][0-9]{3,}");

    for (auto* parameter : p->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        const auto row = std::find_if (rows.begin(), rows.end(), [&] (const Row& r) { return id == r.id; });
        // A parameter without a row stops the test, so adding a parameter to the plug-in means
        // adding its row above.
        ASSERT_NE (row, rows.end()) << id.toStdString() << " has no row";
        SCOPED_TRACE (id);

        EXPECT_EQ (ranged->getCurrentValueAsText(), row->defaultText);
        const auto typed = ranged->getValueForText (row->typed);
        // getValueForText gives a normalised value from 0 to 1, which is converted back to plain
        // units before comparing. The tolerance grows with the value: 0.15 for 1500 Hz, but 0.0001
        // for anything up to 1.
        EXPECT_NEAR (ranged->convertFrom0to1 (typed), row->value, 1.0e-4f * std::max (1.0f, std::abs (row->value))) << row->typed;
        EXPECT_EQ (ranged->getText (typed, 128), row->shown);

        // Across the whole range: a shown text reads back to a value that shows the same text.
        const auto& range = ranged->getNormalisableRange();
        // Takes 201 evenly spaced positions, both ends included, so rounding is tested between the
        // round numbers of the table as well.
        for (int step = 0; step <= 200; ++step)
        {
            const auto normalised = static_cast<float> (step) / 200.0f;
            const auto text = ranged->getText (normalised, 128);
            SCOPED_TRACE (text);
            EXPECT_FALSE (std::regex_search (text.toStdString(), tooPrecise));
            const auto back = ranged->getValueForText (text);
            EXPECT_EQ (ranged->getText (back, 128), text);
            // The allowance is a share of the plain range: a range 2 units wide permits a
            // difference of 0.012.
            EXPECT_NEAR (ranged->convertFrom0to1 (back), ranged->convertFrom0to1 (normalised), 0.006f * (range.end - range.start)) << "within half a shown step";
        }
    }
}

TEST_F (ProcessorFixture, StateRoundTripsAndTheStandaloneKeepsItsPatch)
{
    // The saving processor is destroyed before any restoring starts, so what comes back can come
    // only from these bytes.
    juce::MemoryBlock state;
    {
        const auto p = make();
        ASSERT_TRUE (p->loadPatch ("Pair", "Library"));
        p->parameters.getParameter ("FilterCutoff")->setValueNotifyingHost (0.25f);
        p->editorInfo.setProperty (ids::width, 777, nullptr);
        p->editorInfo.setProperty (ids::height, 444, nullptr);
        p->getStateInformation (state);
    }

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("STATE"));
    for (const char* child : { "PARAMETERS", "PATCH_INFO", "EDITOR_INFO" })
        EXPECT_NE (xml->getChildByName (child), nullptr) << child;

    // A plug-in in a host gets its patch back. The standalone takes over parameters and editor
    // size but keeps the patch it started with, so its name and layer B stay empty.
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool restoresPatch;
    };

    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_VST3, true }, Case { juce::AudioProcessor::wrapperType_Standalone, false } })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (c.wrapper));
        // JUCE hands this type to the next processor constructed, so it must be set before make().
        // Setting it back to undefined keeps it from reaching processors made later.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        const auto restored = make();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        restored->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_FLOAT_EQ (valueOf (*restored, "LayerBTune"), 12.0f);
        EXPECT_NEAR (restored->parameters.getParameter ("FilterCutoff")->getValue(), 0.25f, 1.0e-4f);
        EXPECT_EQ ((int) restored->editorInfo[ids::width], 777);
        EXPECT_EQ ((int) restored->editorInfo[ids::height], 444);
        EXPECT_EQ (restored->patchInfo[ids::name].toString(), juce::String (c.restoresPatch ? "Pair" : ""));
        EXPECT_EQ (restored->getLayerInstrument ("B"), juce::String (c.restoresPatch ? "Stereo" : ""));
        EXPECT_EQ (restored->patchInfo[ids::layerBInstrument].toString(), juce::String (c.restoresPatch ? "Stereo" : ""));
    }
}

TEST_F (ProcessorFixture, DamagedStateChangesNothing)
{
    const auto p = make();
    // A value set away from its default shows whether a rejected state resets or overwrites the
    // parameter.
    p->parameters.getParameter ("LayerAPan")->setValueNotifyingHost (0.9f);

    juce::MemoryBlock nanState;
    {
        juce::ValueTree state (ids::state);
        auto parameters = p->parameters.copyState();
        // The state is well formed XML with a single bad value, so it gets through parsing and has
        // to be caught where the number is read.
        parameters.getChildWithProperty ("id", "LayerAPan").setProperty ("value", std::nan (""), nullptr);
        state.appendChild (parameters, nullptr);
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), nanState);
    }

    // The text begins with the four bytes JUCE puts before XML state, so a check of that mark
    // alone would accept it. It is plain ASCII, so its length in characters is also its length in
    // bytes.
    const juce::String garbage ("VC2!garbage that is no state");
    for (const auto& [bytes, size] : { std::pair<const void*, int> { garbage.toRawUTF8(), garbage.length() },
                                       std::pair<const void*, int> { nanState.getData(), (int) nanState.getSize() } })
    {
        p->setStateInformation (bytes, size);
        EXPECT_NEAR (p->parameters.getParameter ("LayerAPan")->getValue(), 0.9f, 1.0e-4f);
        EXPECT_EQ (p->getLayerInstrument ("A"), "01 Flute");
    }
}

TEST_F (ProcessorFixture, MidiChannelSelectsWhatPlays)
{
    struct Case
    {
        int selected, sent;
        bool sounds;
    };

    // Selecting 0 lets a note on channel 5 through, selecting 2 passes channel 2 and blocks
    // channel 1.
    for (const auto& c : { Case { 0, 5, true }, Case { 2, 2, true }, Case { 2, 1, false } })
    {
        SCOPED_TRACE (juce::String (c.selected) + " / " + juce::String (c.sent));
        const auto p = make();
        // The flag is 1 while the channel is being written and returns to 0, its value in a new
        // processor, before any audio runs.
        p->midiChannelChanged.store (1);
        p->midiChannel.store (c.selected);
        p->midiChannelChanged.store (0);
        p->prepareToPlay (44100.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int block = 0; block < 8; ++block)
        {
            midi.clear();
            // The note goes in once; the other seven blocks give the sound time to rise, about 93
            // ms in total.
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (c.sent, 69, 1.0f), 0);
            p->processBlock (buffer, midi);
            peak = std::max (peak, buffer.getMagnitude (0, 512));
        }

        EXPECT_EQ (peak > 0.01f, c.sounds) << peak;
    }
}

TEST_F (ProcessorFixture, KeyboardStateNotesPlay)
{
    const auto p = make();
    p->prepareToPlay (48000.0, 256);
    // The MIDI buffer gets no event from the test, so any sound must come from this note passing
    // through the keyboard state.
    p->keyboardState.noteOn (1, 69, 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        p->processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, 256));
    }

    EXPECT_GT (peak, 0.01f);
}

TEST_F (ProcessorFixture, RendersTheSameLevelAtEveryRateAndBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // The reference is reset for each rate, so levels are compared between block sizes and not
        // between rates.
        double reference = 0.0;

        // 512 must stay first, because its level is the reference for the sizes after it.
        for (const int blockSize : { 512, 1, 17, 64, 8192 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (blockSize));
            std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
            std::size_t allocations = 0;
            bool finite = true;
            const auto level = renderRms (*processor, rate, blockSize, &allocations, &finite);

            if (blockSize == 512)
                reference = level;

            EXPECT_TRUE (finite);
            // Rules out a silent render, which could otherwise agree with itself at each size.
            EXPECT_GT (level, 0.01);
            // 0.05 dB allows a difference in level of about 0.6 percent.
            EXPECT_NEAR (juce::Decibels::gainToDecibels (level / reference), 0.0, 0.05);
            EXPECT_EQ (allocations, 0u);
        }
    }
}

