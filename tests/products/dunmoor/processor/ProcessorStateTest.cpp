/*
 * Saves processor state to a blob, often edits or damages it, restores it and compares the result
 * with what was there before. Snapshot is the yardstick: it holds the four restorable trees, so
 * two equal snapshots mean that a restore was exact or changed nothing. Some tests decode a blob
 * with treeOf, edit the tree and encode it again through StateCodec; others patch raw bytes, where
 * a four-byte magic and a four-byte length come before the text. The props file is covered too,
 * since saving a state and destroying a processor both write it.
 */
#include "ProcessorFixture.h"

#include "core/files/ValueTreeFile.h"
#include "core/parameters/ProcessorParameterBase.h"
#include "dunmoor/processor/StateCodec.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <random>

using namespace dunmoor_test;

namespace
{

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

juce::ValueTree treeOf (const juce::MemoryBlock& blob)
{
    return Dunmoor::StateCodec::read (blob.getData(), static_cast<int> (blob.getSize()));
}

/** What a restore may change: parameter values, per-instance settings, sequencer pattern. */
struct Snapshot
{
    // A ValueTree is a handle on shared data, so the live settings and sequencer trees are
    // deep-copied here. With a plain copy, a snapshot taken before a restore would follow the live
    // tree and compare equal whatever the restore had done.
    explicit Snapshot (DunmoorAudioProcessor& p)
        : parameters (p.getValueTreeStateRef().copyState()),
          perInstance (p.perInstanceSettings.createCopy()),
          sequencer (p.getSynthesiser().getSequencerStage().getState().createCopy()),
          macros (p.getMacroManager().getState())
    {
    }

    // isEquivalentTo compares types, properties and children by content. ValueTree's own == only
    // asks whether two handles share the same data, which is false for copies.
    bool operator== (const Snapshot& other) const
    {
        return parameters.isEquivalentTo (other.parameters) && perInstance.isEquivalentTo (other.perInstance)
            && sequencer.isEquivalentTo (other.sequencer) && macros.isEquivalentTo (other.macros);
    }

    juce::ValueTree parameters, perInstance, sequencer, macros;
};

class StateTest : public ::testing::Test
{
protected:
    // Must be declared before the processor: members are built in order and destroyed in reverse,
    // so the root is in place when the processor starts and still there when its destructor writes
    // the props file.
    korvane::test::ScopedDataRoot dataRoot;
    std::unique_ptr<DunmoorAudioProcessor> processor = makeProcessor();

    /** Moves the instance away from its defaults in every part of the state. */
    void customise (DunmoorAudioProcessor& p)
    {
        setPlain (p, "FilterResonance", 0.7f);
        setPlain (p, "KeyboardMode", 2.0f);
        p.perInstanceSettings.setProperty ("seqLock", true, nullptr);
        p.perInstanceSettings.setProperty ("referenceToneTuning", 432.0, nullptr);
        auto sequencer = p.getSynthesiser().getSequencerStage().getState();
        // Guards the index below, which would be -1 for a tree without properties. A failed ASSERT
        // returns from this helper only; the calling test carries on.
        ASSERT_GT (sequencer.getNumProperties(), 0);
        // Whichever property comes last is raised by one, so the pattern differs from its former
        // value without this test knowing the sequencer's property names. The tree is a handle, so
        // the edit reaches the live sequencer.
        const auto key = sequencer.getPropertyName (sequencer.getNumProperties() - 1);
        sequencer.setProperty (key, static_cast<int> (sequencer[key]) + 1, nullptr);
    }
};

TEST_F (StateTest, BlobHoldsTheFiveChildrenInOrder)
{
    // A data folder whose library has not been built yet, so the factory patches are found.
    processor.reset();
    // The fixture's processor is destroyed before this root takes over, so its files are written
    // under the old root and the new one starts without a library.
    korvane::test::ScopedDataRoot freshRoot;
    installFactoryPatches();
    processor = makeProcessor();
    const auto state = treeOf (stateOf (*processor));
    ASSERT_TRUE (state.hasType ("STATE"));

    // The position of each child is part of the format under test, and the checks below rely on
    // it: index 0 is the metadata, 1 the parameters and 3 the per-instance settings.
    const juce::StringArray expected { "metadata", "parameter_data", "macro_data", "perInstanceSettings", "SEQUENCER_STATE" };
    ASSERT_EQ (state.getNumChildren(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (state.getChild (i).getType().toString(), expected[i]);

    EXPECT_EQ (state.getChild (0)["name"].toString(), "Spider Bytes");
    EXPECT_EQ (state.getChild (0)["path"].toString(), processor->getDefaultPatchFile().getFullPathName());
    EXPECT_TRUE (state.getChild (3).isEquivalentTo (processor->perInstanceSettings));
    // One child is expected for each parameter the host sees. The qualified call picks the list of
    // the JUCE base class, whatever the derived class declares under that name.
    EXPECT_EQ (state.getChild (1).getNumChildren(), static_cast<int> (processor->juce::AudioProcessor::getParameters().size()));
    // freshRoot is a local and ends with this test, before the fixture's members do, so the
    // processor has to go first.
    processor.reset();
}

TEST_F (StateTest, ValidStateRestoresExactlyOnAnotherInstance)
{
    customise (*processor);
    const auto blob = stateOf (*processor);

    auto other = makeProcessor();
    // Without this check the test could pass on a restore that does nothing, if customise had left
    // the two instances equal.
    ASSERT_FALSE (Snapshot (*other) == Snapshot (*processor));
    other->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    EXPECT_TRUE (Snapshot (*other) == Snapshot (*processor));
    // Shows that the restored setting reaches the tone object itself and not only the settings
    // tree.
    EXPECT_FLOAT_EQ (other->getReferenceTone().getTuning(), 432.0f);
}

TEST_F (StateTest, RestoredPadlocksKeepTheirPanelsOutOfLaterPatchLoads)
{
    // No editor exists: the restore alone must lock the high-pass panel.
    setPlain (*processor, "HpfFrequency", 0.4f);
    setPlain (*processor, "FilterResonance", 0.7f);
    // Read back instead of assuming 0.4, so that any conversion within the parameter cannot upset
    // the later comparison.
    const auto lockedValue = plainValue (*processor, "HpfFrequency");
    processor->perInstanceSettings.setProperty ("hpfLock", true, nullptr);
    const auto blob = stateOf (*processor);

    auto restored = makeProcessor();
    restored->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    // The locked flag belongs to the project's own parameter base, while getParameter returns a
    // JUCE type. The cast gives null for a missing parameter as well as for one of another class.
    auto* lockFlag = dynamic_cast<korvane::ProcessorParameterBase*> (restored->getValueTreeStateRef().getParameter ("HpfFrequency"));
    ASSERT_NE (lockFlag, nullptr);
    EXPECT_TRUE (lockFlag->locked.load());

    // A patch load (as a program change makes one) leaves the locked panel alone.
    restored->patchManager.loadPatchFile (factorySourceFolder().getChildFile ("Init.xml"));
    EXPECT_FLOAT_EQ (plainValue (*restored, "HpfFrequency"), lockedValue);
    // The resonance was saved as 0.7 and has no lock, so its change proves that the patch load
    // really took place. Without it, a load that failed would also leave the high-pass value
    // alone.
    EXPECT_NE (plainValue (*restored, "FilterResonance"), 0.7f);

    // Unlocking through the settings frees the panel again.
    restored->perInstanceSettings.setProperty ("hpfLock", false, nullptr);
    EXPECT_FALSE (lockFlag->locked.load());
}

TEST_F (StateTest, BadBlobsChangeNothing)
{
    customise (*processor);
    const Snapshot before (*processor);
    const auto good = stateOf (*processor);

    // Builds a blob by hand: magic, length, then the text. The length is passed apart from the
    // text so that a case can claim one the text does not have.
    const auto withText = [] (const juce::String& text, juce::uint32 length)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (static_cast<int> (Dunmoor::StateCodec::magic));
        out.writeInt (static_cast<int> (length));
        out.writeString (text);
        return blob;
    };
    juce::MemoryBlock random (4096);
    // A fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
    std::mt19937 generator (7);
    for (size_t i = 0; i < random.getSize(); ++i)
        random[i] = static_cast<char> (generator());

    // Supplies a well-formed state that differs from the customised one. If the zero-length case
    // were accepted by mistake, the values would fall back to the defaults and the snapshot
    // comparison would notice.
    const auto defaults = makeProcessor();
    // Well-formed XML with a matching length, so only its root type, "patch" in place of "STATE",
    // sets it apart from a real state.
    const auto patchRoot = juce::String ("<?xml version=\"1.0\"?>") + juce::ValueTree ("patch").toXmlString();

    struct Case { const char* what; juce::MemoryBlock blob; };
    // The 8-byte case is a bare header with no text. The truncated case keeps a genuine header,
    // whose length now exceeds the data, over XML that stops after about a third of the blob.
    const Case cases[] = {
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "length 0", withText (treeOf (stateOf (*defaults)).toXmlString(), 0) },
        { "root patch", withText (patchRoot, static_cast<juce::uint32> (patchRoot.getNumBytesAsUTF8())) },
        { "random", random },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 3) },
    };

    // The same processor takes the cases one after another and is compared with the one snapshot
    // from the start, so even a small change by an earlier case would show up in the later ones.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor->setStateInformation (c.blob.getData(), static_cast<int> (c.blob.getSize()));
        EXPECT_TRUE (Snapshot (*processor) == before);
    }
}

TEST_F (StateTest, LengthFieldBeyondTheDataParsesTheAvailableBytes)
{
    customise (*processor);
    auto blob = stateOf (*processor);
    // Ten times the blob size, stored in little-endian byte order at offset 4, just behind the
    // magic. The text itself stays whole, so reading what is there is enough for an exact restore,
    // unlike the truncated case above.
    const auto huge = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (blob.getSize() * 10));
    blob.copyFrom (&huge, 4, 4);

    auto other = makeProcessor();
    other->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_TRUE (Snapshot (*other) == Snapshot (*processor));
}

TEST_F (StateTest, PerInstanceChildIgnoresExtraKeysAndKeepsMissingOnes)
{
    processor->perInstanceSettings.setProperty ("seqLock", true, nullptr);
    // Decoding gives a tree of its own, so the edits below change the saved state and leave the
    // live settings alone.
    auto state = treeOf (stateOf (*processor));
    auto saved = state.getChildWithName ("perInstanceSettings");
    // Three cases in one child: a known key that is absent, a key the settings do not have, and a
    // known key with a new value. The expected outcomes are kept, ignored and taken over.
    saved.removeProperty ("seqLock", nullptr);
    saved.setProperty ("someOtherBuildsKey", 3, nullptr);
    saved.setProperty ("coronasAreVisible", 1, nullptr);

    // A state without a sequencer child leaves the pattern alone.
    state.removeChild (state.getChildWithName ("SEQUENCER_STATE"), nullptr);
    const auto pattern = processor->getSynthesiser().getSequencerStage().getState().createCopy();

    juce::MemoryBlock blob;
    Dunmoor::StateCodec::write (state, blob);
    processor->perInstanceSettings.setProperty ("seqLock", true, nullptr);
    processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    EXPECT_FALSE (processor->perInstanceSettings.hasProperty ("someOtherBuildsKey"));
    EXPECT_TRUE (static_cast<bool> (processor->perInstanceSettings["seqLock"]));
    EXPECT_EQ (static_cast<int> (processor->perInstanceSettings["coronasAreVisible"]), 1);
    EXPECT_TRUE (processor->getSynthesiser().getSequencerStage().getState().isEquivalentTo (pattern));
}

TEST_F (StateTest, ForgedNonFiniteParameterValuesAreDropped)
{
    auto state = treeOf (stateOf (*processor));
    auto parameters = state.getChildWithName ("parameter_data");
    // The loop variable is a copy of a handle, not of the data, so setting the property changes
    // the state that is encoded below.
    for (auto param : parameters)
        if (param["id"].toString() == "FilterResonance")
            param.setProperty ("value", "nan", nullptr);

    juce::MemoryBlock blob;
    Dunmoor::StateCodec::write (state, blob);
    const auto before = plainValue (*processor, "FilterResonance");
    processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    // NaN compares unequal to everything, itself included, so this fails if the forged value gets
    // through and also if the parameter falls to some other value.
    EXPECT_FLOAT_EQ (plainValue (*processor, "FilterResonance"), before);
}

TEST_F (StateTest, EveryStateRequestRewritesThePropsFile)
{
    const auto props = DunmoorAudioProcessor::getPropsFile();
    // Called for its side effect only: asking for the state also saves the props file.
    stateOf (*processor);
    ASSERT_TRUE (props.existsAsFile());
    juce::MemoryBlock first;
    ASSERT_TRUE (props.loadFileAsData (first));

    // With the file gone, its return after the second request shows that it is written each time
    // and not only when a setting has changed.
    ASSERT_TRUE (props.deleteFile());
    stateOf (*processor);
    juce::MemoryBlock second;
    ASSERT_TRUE (props.loadFileAsData (second));
    EXPECT_EQ (first, second);

    const auto tree = korvane::loadValueTreeFromFile (props);
    ASSERT_TRUE (tree.hasType ("props"));
    EXPECT_TRUE (tree.getChild (0).isEquivalentTo (processor->userSettings));
    EXPECT_TRUE (tree.getChildWithName ("UPB_Props").isValid());
    EXPECT_TRUE (tree.getChildWithName ("MIDICC").isValid());
}

TEST_F (StateTest, PropsFileSettingsReachANewInstance)
{
    // Setting 0 stands for a sub-block of 8 samples, which the next instance is expected to
    // report.
    processor->userSettings.setProperty ("subBlockProcessingSize", 0, nullptr);
    processor->userSettings.setProperty ("tailOffOnTransportStop", false, nullptr);
    processor.reset();   // the destructor writes the props file

    // An unknown key in the file is not taken over.
    const auto file = DunmoorAudioProcessor::getPropsFile();
    // The file is edited after the first processor has gone and before the next one is built. Any
    // earlier, the destructor would overwrite the edit.
    auto props = korvane::loadValueTreeFromFile (file);
    props.getChildWithName ("user").setProperty ("fromTheFuture", 1, nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (props, file));

    auto next = makeProcessor();
    EXPECT_EQ (next->getSubBlockSize(), 8);
    EXPECT_FALSE (static_cast<bool> (next->userSettings["tailOffOnTransportStop"]));
    EXPECT_FALSE (next->userSettings.hasProperty ("fromTheFuture"));

    // An out-of-range setting is clamped when it is used: 17 becomes 3, the highest legal setting,
    // which means 64 samples. No rebuild or block is needed for it to take effect.
    next->userSettings.setProperty ("subBlockProcessingSize", 17, nullptr);
    EXPECT_EQ (next->getSubBlockSize(), 64);
}

TEST_F (StateTest, MutatedStatesNeverCrashAndLeaveAPlayableInstance)
{
    customise (*processor);
    const auto good = stateOf (*processor);
    auto target = makeProcessor();
    // Prepared before the damaged states arrive, so that they hit an instance that is ready to
    // play.
    target->prepareToPlay (48000.0, 128);
    std::mt19937 generator (20240601);

    for (int iteration = 0; iteration < 150; ++iteration)
    {
        // Damage starts from the good blob each time and does not pile up in it. The target is
        // kept, though, so it carries whatever earlier states managed to change.
        auto blob = good;
        auto* bytes = static_cast<unsigned char*> (blob.getData());
        // Picks one of four kinds of damage. The last one writes between offset 8 and the
        // next-to-last byte, so header and length stay intact and only the text suffers; its
        // eleven characters are mostly XML syntax. The cut may leave as little as 0 bytes.
        const auto kind = generator() % 4;

        if (kind == 0)        // flip a few bytes anywhere, header included
            for (int f = 0; f < 4; ++f)
                bytes[generator() % blob.getSize()] = static_cast<unsigned char> (generator());
        else if (kind == 1)   // cut short
            blob.setSize (generator() % blob.getSize());
        else if (kind == 2)   // forge the length
        {
            // A random 32-bit length is usually far beyond the data, but it may also fall short
            // and cut the text.
            const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (generator()));
            blob.copyFrom (&length, 4, 4);
        }
        else                  // damage the text inside an attribute or a tag
            for (int f = 0; f < 16; ++f)
                bytes[8 + generator() % (blob.getSize() - 9)] = static_cast<unsigned char> ("<>\"/=&;x0 -"[generator() % 11]);

        target->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.8f), 0);
    // The note starts in the first block only, since the buffer is cleared after it. Just finite
    // output is asked for, because a damaged state that still parses may have left any volume.
    for (int i = 0; i < 20; ++i)
    {
        target->processBlock (buffer, midi);
        midi.clear();
        EXPECT_TRUE (measure (buffer).finite);
    }

    // A valid state still restores exactly afterwards.
    target->setStateInformation (good.getData(), static_cast<int> (good.getSize()));
    // The last restore must wipe out everything the 150 damaged states left behind, or the two
    // snapshots would differ.
    EXPECT_TRUE (Snapshot (*target) == Snapshot (*processor));
}

} // namespace
