/*
 * Checks the processor from the host's side: its fixed answers, the stages left by preparing, the
 * choice of the default patch, and how tempo and parameter selection follow the settings. The
 * patch tests use "DistortionState" as a telltale, since the default patch turns it on and the
 * built-in default is off. The tempo tests change a value and then render a block, because the
 * tempo units take over changes in the audio callback. Values that travel back from there to the
 * settings appear only once the message loop has been pumped.
 */
#include "ProcessorFixture.h"

#include "core/files/ValueTreeFile.h"
#include "upb/PatchFolders.h"

#include "support/JucePrinters.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dunmoor_test;

namespace
{

class ProcessorTest : public ::testing::Test
{
protected:
    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (ProcessorTest, FixedHostAnswersAndOneEmptyProgram)
{
    auto processor = makeProcessor();
    ASSERT_NE (processor, nullptr);
    // The instance must start on a 64-byte boundary, so the address has to leave no remainder.
    // This depends on how makeProcessor allocates it, and an allocation that ignores the alignment
    // would fail here.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (processor.get()) % 64, 0u);

    EXPECT_EQ (processor->getName(), "Dunmoor");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor->getBypassParameter(), nullptr);
    EXPECT_TRUE (processor->hasEditor());

    EXPECT_EQ (processor->getBusCount (true), 0);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabledByDefault());

    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), juce::String());

    // Taken before the program calls, to show that neither an index beyond the single program nor
    // a rename touches a parameter.
    const auto before = processor->getValueTreeStateRef().copyState();
    processor->setCurrentProgram (3);
    processor->changeProgramName (0, "renamed");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), juce::String());
    EXPECT_TRUE (processor->getValueTreeStateRef().copyState().isEquivalentTo (before));
}

TEST_F (ProcessorTest, AcceptsOnlyMonoAndStereoOutputs)
{
    auto processor = makeProcessor();
    struct Case { juce::AudioChannelSet set; bool supported; };
    const Case cases[] = { { juce::AudioChannelSet::mono(), true }, { juce::AudioChannelSet::stereo(), true },
                           { juce::AudioChannelSet::create5point1(), false }, { juce::AudioChannelSet::quadraphonic(), false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        // No input bus is added, which matches the processor's own bus counts. JUCE turns down a
        // layout with different counts before the processor is asked about its channels.
        layout.outputBuses.add (c.set);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.supported);
    }
}

TEST_F (ProcessorTest, TwoPreparesLeaveFiveStagesOnceEachAtTheSecondRate)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (44100.0, 512);
    // The second call differs in both rate and block size, so anything left over from the first
    // one shows. Stages that were added again instead of replaced would give ten entries.
    processor->prepareToPlay (96000.0, 128);

    using Stage = Dunmoor::Synthesiser::GlobalStage;
    // Compares pointers, so identity and order both count: delay, reverb, chorus, distortion,
    // output amp.
    const std::vector<Stage*> expected { &processor->getDelayStage(), &processor->getReverbStage(), &processor->getChorusStage(),
                                         &processor->getDistortionStage(), &processor->getOutputAmp() };
    EXPECT_EQ (processor->getSynthesiser().getGlobalStages(), expected);

    for (auto* stage : expected)
        EXPECT_FLOAT_EQ (stage->korvane::AudioProcessorBase::getSampleRate(), 96000.0f);
    EXPECT_FLOAT_EQ (processor->getSynthesiser().korvane::AudioProcessorBase::getSampleRate(), 96000.0f);
    // The scope tap follows the block size of the second call, 128 and not 512.
    EXPECT_EQ (processor->getSynthesiser().getScopeTap().getNumSamples(), 128);
}

TEST_F (ProcessorTest, DefaultPatchLoadsExceptUnderAax)
{
    installFactoryPatches();

    auto vst3 = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    // Current file and default file must be the same path, which shows that the patch was loaded
    // as a file and not merely that its values were copied.
    EXPECT_EQ (vst3->patchManager.getCurrentPatchFile(), vst3->getDefaultPatchFile());
    EXPECT_EQ (vst3->patchManager.getCurrentPatchName(), "Spider Bytes");
    EXPECT_NEAR (plainValue (*vst3, "FilterFrequency"), 0.32f, 1e-4f);
    EXPECT_EQ (plainValue (*vst3, "DistortionState"), 1.0f);

    auto aax = makeProcessor (juce::AudioProcessor::wrapperType_AAX);
    // An empty File means that no patch is current. The patches are installed here too, so only
    // the wrapper type can account for the difference from the VST3 instance.
    EXPECT_EQ (aax->patchManager.getCurrentPatchFile(), juce::File());
    auto* frequency = aax->getValueTreeStateRef().getParameter ("FilterFrequency");
    // Both sides are normalised values, so no range conversion comes into the comparison.
    EXPECT_FLOAT_EQ (frequency->getValue(), frequency->getDefaultValue());
    EXPECT_EQ (plainValue (*aax, "DistortionState"), 0.0f);
}

TEST_F (ProcessorTest, DefaultPatchInstalledAfterTheLibraryWasWrittenIsAddedAndLoaded)
{
    // The first instance writes a library of empty folders; the factory patches come later.
    makeProcessor().reset();
    const auto libraryFile = korvane::upb::PatchFolders::getLibraryFile ("Dunmoor");
    // Makes sure the library was there before the patches came. Otherwise the next instance would
    // build it afresh, and adding to an existing one would go untested.
    ASSERT_TRUE (libraryFile.existsAsFile());
    installFactoryPatches();

    auto processor = makeProcessor();
    EXPECT_EQ (processor->patchManager.getCurrentPatchName(), "Spider Bytes");
    EXPECT_EQ (plainValue (*processor, "DistortionState"), 1.0f);

    // The entry was kept: the next instance finds it in the library file.
    const auto stored = korvane::loadValueTreeFromFile (libraryFile);
    const auto path = processor->getDefaultPatchFile().getFullPathName();
    // Looks at the file on disk while the second processor is still alive, so the entry has to be
    // saved when it is added and not at shutdown.
    EXPECT_TRUE (std::any_of (stored.begin(), stored.end(), [&] (const juce::ValueTree& entry)
                              { return entry["path"].toString() == path; }));
}

TEST_F (ProcessorTest, PatchOfAnotherProductIsNotAddedToTheLibrary)
{
    // Leaves a library on disk without the default patch, so the next instance has to decide
    // whether to add the file installed below.
    makeProcessor().reset();

    auto patch = juce::XmlDocument::parse (factorySourceFolder().getChildFile ("Spider Bytes.xml"));
    ASSERT_NE (patch, nullptr);
    // The instrument name is the one thing changed in an otherwise genuine patch, so a refusal can
    // only come from that attribute.
    patch->getChildByName ("metadata")->setAttribute ("instrument", "Tarnex");
    // The copy takes the exact name and place of the default patch, where the processor will look
    // for it.
    const auto target = korvane::upb::PatchFolders::getFactoryDirectory ("Dunmoor").getChildFile ("Spider Bytes.xml");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (patch->writeTo (target));

    auto processor = makeProcessor();
    EXPECT_EQ (processor->patchManager.getCurrentPatchFile(), juce::File());
    EXPECT_EQ (plainValue (*processor, "DistortionState"), 0.0f);
}

TEST_F (ProcessorTest, MissingDefaultPatchLeavesTheDefaults)
{
    auto processor = makeProcessor();
    EXPECT_FALSE (processor->getDefaultPatchFile().existsAsFile());
    EXPECT_TRUE (processor->getDefaultPatchFile().getFullPathName().endsWith ("/Korvane/Dunmoor/Patches/Spider Bytes.xml"));
    // Nothing was installed under this data root, so the distortion keeps its built-in off state.
    EXPECT_EQ (plainValue (*processor, "DistortionState"), 0.0f);
}

//==============================================================================
class TempoTest : public ProcessorTest
{
protected:
    // Runs after the members are built, so the processor is prepared here with the same block size
    // of 64 that the renderer was given.
    void SetUp() override
    {
        processor->prepareToPlay (48000.0, 64);
    }

    // Renders exactly one host block, the unit in which the tests below expect pending changes to
    // arrive.
    void block() { renderer.render (64); }

    std::unique_ptr<DunmoorAudioProcessor> processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    // Holds on to the processor above, so it must stay declared after it: built later and
    // destroyed earlier.
    Renderer renderer { *processor, 64 };
};

TEST_F (TempoTest, FirstBlockAppliesTheTempoAndSettingsFollowAtTheNextBlock)
{
    // The tempo job is pending from construction: the first block overwrites a stale unit.
    for (int unit = 0; unit < 3; ++unit)
        processor->getTempoUnit (unit).hostTempo.store (77.0);
    block();
    for (int unit = 0; unit < 3; ++unit)
        EXPECT_DOUBLE_EQ (processor->getTempoUnit (unit).hostTempo.load(), 120.0) << unit;

    processor->perInstanceSettings.setProperty ("globalTempo", 90.0, nullptr);
    // The setting has changed but no block has run, so the unit must still show the old tempo.
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (0).hostTempo.load(), 120.0);
    block();

    for (int unit = 0; unit < 3; ++unit)
        EXPECT_DOUBLE_EQ (processor->getTempoUnit (unit).hostTempo.load(), 90.0) << unit;
    // The sequencer keeps a tempo of its own, which has to follow in the same block as the three
    // units.
    EXPECT_DOUBLE_EQ (processor->getSynthesiser().getSequencerStage().getSequencer().getTempo(), 90.0);
}

TEST_F (TempoTest, ZeroTempoInTheSettingsIsIgnored)
{
    block();
    processor->perInstanceSettings.setProperty ("globalTempo", 0.0, nullptr);
    block();
    // The unit keeps its last good tempo instead of taking 0.
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (1).hostTempo.load(), 120.0);
}

TEST_F (TempoTest, SyncSwitchesChooseBetweenTheTempoAndTheFixedRate)
{
    // 100 differs from the fixed 120, so the checks below can tell which of the two a unit is
    // using.
    processor->perInstanceSettings.setProperty ("globalTempo", 100.0, nullptr);
    block();

    struct Case { const char* id; int unit; };
    // Each switch belongs to one unit, and the order is not that of the unit numbers: the delay
    // uses 1, cross modulation 0 and the LFO 2.
    for (const auto& c : { Case { "DelaySync", 1 }, Case { "XmodSync", 0 }, Case { "LfoSync", 2 } })
    {
        SCOPED_TRACE (c.id);
        auto& unit = processor->getTempoUnit (c.unit);

        setPlain (*processor, c.id, 1.0f);
        block();
        EXPECT_TRUE (unit.syncToHost.load());
        EXPECT_DOUBLE_EQ (unit.tempo.load(), 100.0);
        EXPECT_EQ (unit.displayMode.load(), korvane::ohm::mppi::TimeUnit::beats);
        EXPECT_EQ (unit.mode, korvane::ohm::mppi::TimeUnit::beats);

        setPlain (*processor, c.id, 0.0f);
        block();
        EXPECT_FALSE (unit.syncToHost.load());
        // With sync off the unit runs at the fixed 120, although the tempo in the settings is
        // still 100.
        EXPECT_DOUBLE_EQ (unit.tempo.load(), 120.0);
        EXPECT_EQ (unit.displayMode.load(), korvane::ohm::mppi::TimeUnit::milliseconds);
    }
}

TEST_F (ProcessorTest, HostTempoWinsOverTheSettingsInAPlugin)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    FakePlayHead playHead;
    playHead.bpm = 128.0;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, 64);
    Renderer renderer { *processor, 64 };

    renderer.render (64);
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (0).hostTempo.load(), 128.0);
    // The host's tempo is copied into the settings later, on the message thread, so the test has
    // to pump messages until it arrives.
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return static_cast<double> (processor->perInstanceSettings["globalTempo"]) == 128.0; }));

    // A tempo written to the settings does not hold while the host supplies one: the next block
    // stays at 128, and the setting is drawn back to 128 as well.
    processor->perInstanceSettings.setProperty ("globalTempo", 90.0, nullptr);
    renderer.render (64);
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (0).hostTempo.load(), 128.0);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return static_cast<double> (processor->perInstanceSettings["globalTempo"]) == 128.0; }));

    // A host without a tempo runs the instrument at 120.
    playHead.bpm.reset();
    renderer.render (64);
    EXPECT_DOUBLE_EQ (processor->getTempoUnit (2).hostTempo.load(), 120.0);
    // The play head was declared after the processor and is destroyed before it, so the pointer is
    // cleared while it is still valid.
    processor->setPlayHead (nullptr);
}

TEST_F (ProcessorTest, SelectedParameterPicksTheModulationStream)
{
    auto processor = makeProcessor();
    auto& linker = processor->getModStreamLinker();
    EXPECT_EQ (linker.getSelectedParameter(), processor->getValueTreeStateRef().getParameter ("OscsMixerLevel"));

    // The selection follows at once, with no block rendered and no messages pumped.
    processor->perInstanceSettings.setProperty ("selectedParamId", "ReverbMix", nullptr);
    EXPECT_EQ (linker.getSelectedParameter(), processor->getValueTreeStateRef().getParameter ("ReverbMix"));
    EXPECT_NE (linker.findSelectedStream(), nullptr);

    processor->perInstanceSettings.setProperty ("selectedParamId", "NoSuchParameter", nullptr);
    // An unknown id clears the selection; the previous parameter does not stay selected.
    EXPECT_EQ (linker.getSelectedParameter(), nullptr);
}

} // namespace
