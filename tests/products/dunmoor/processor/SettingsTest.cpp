/*
 * Tests the settings trees and the props file directly, without building a processor. The trees
 * start from their defaults, and a restore or load then overlays stored values, taking only known
 * keys and leaving absent ones as they were. For the file, the tests write a tree through
 * PropsFile::save or damage the file by hand, load it into fresh defaults and compare. The last
 * test races two writers against a reader to show that a save replaces the file as a whole.
 */
#include "dunmoor/processor/PerInstanceSettings.h"
#include "dunmoor/processor/PropsFile.h"
#include "dunmoor/processor/UserSettings.h"

#include "core/files/ValueTreeFile.h"
#include "support/JucePrinters.h"
#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Records the key of each change in order. JUCE calls it only when a property really takes a new
// value, so setting an equal one leaves no entry.
struct ChangeCounter : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key) override { changed.add (key.toString()); }
    juce::StringArray changed;
};

juce::ValueTree defaultUserSettings()
{
    juce::ValueTree user ("user");
    Dunmoor::UserSettings::initialiseDefaults (user);
    return user;
}

TEST (UserSettings, DefaultsInTheirFixedOrder)
{
    const auto user = defaultUserSettings();
    const juce::StringArray expected { "scaleFactor", "tailOffOnTransportStop", "subBlockProcessingSize", "upbFontSize",
                                       "TimeoutLength", "macroAmountAdjustmentModifier", "showMacroHelperMessage",
                                       "steppedVcoTuneModifier", "polyPitchBend", "extendedMode", "activeMidiChannel" };
    ASSERT_EQ (user.getNumProperties(), expected.size());

    // Properties are read by index because their order is checked as well as their presence.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (user.getPropertyName (i).toString(), expected[i]);

    EXPECT_EQ (static_cast<int> (user["subBlockProcessingSize"]), 2);
    EXPECT_TRUE (static_cast<bool> (user["tailOffOnTransportStop"]));
    EXPECT_EQ (static_cast<int> (user["activeMidiChannel"]), 0);
}

TEST (UserSettings, SubBlockSettingIsClampedToItsFourLegalValues)
{
    struct Case { int stored; int setting; int samples; };
    // Legal settings run from 0 to 3, and the size doubles from 8 with each step, so 2 gives 32.
    // Values outside go to the nearer end: -5 gives setting 0 and 8 samples, while 4 and 1 << 30
    // give setting 3 and 64 samples.
    const Case cases[] = { { -5, 0, 8 }, { 0, 0, 8 }, { 1, 1, 16 }, { 2, 2, 32 }, { 3, 3, 64 }, { 4, 3, 64 }, { 1 << 30, 3, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        EXPECT_EQ (Dunmoor::UserSettings::clampSubBlockSetting (c.stored), c.setting);
        EXPECT_EQ (Dunmoor::UserSettings::subBlockSizeForSetting (c.stored), c.samples);
    }
}

TEST (PerInstanceSettings, DefaultsAndRestoreKeepUnknownKeysOut)
{
    auto live = Dunmoor::PerInstanceSettings::create();
    EXPECT_EQ (live.getType().toString(), "perInstanceSettings");
    EXPECT_EQ (live.getNumProperties(), 18);
    EXPECT_EQ (live["selectedParamId"].toString(), "OscsMixerLevel");
    EXPECT_DOUBLE_EQ (static_cast<double> (live["globalTempo"]), 120.0);

    // Moved off its default and left out of the saved tree, so that a restore which resets absent
    // keys would be caught.
    live.setProperty ("seqLock", true, nullptr);

    juce::ValueTree state ("STATE");
    juce::ValueTree saved ("perInstanceSettings");
    saved.setProperty ("extraKey", 7, nullptr);
    saved.setProperty ("globalTempo", 93.0, nullptr);
    saved.setProperty ("referenceToneTuning", 440.0, nullptr);   // unchanged: no message
    state.appendChild (saved, nullptr);

    ChangeCounter counter;
    // Attached after the setup, so only changes made by the restore are recorded.
    live.addListener (&counter);
    Dunmoor::PerInstanceSettings::restore (live, state);
    live.removeListener (&counter);

    EXPECT_FALSE (live.hasProperty ("extraKey"));
    EXPECT_TRUE (static_cast<bool> (live["seqLock"]));
    EXPECT_DOUBLE_EQ (static_cast<double> (live["globalTempo"]), 93.0);
    // Just one message is expected: the extra key is ignored, and the tuning already had the saved
    // value.
    EXPECT_EQ (counter.changed, juce::StringArray { "globalTempo" });
}

TEST (PerInstanceSettings, StateWithoutTheChildChangesNothing)
{
    auto live = Dunmoor::PerInstanceSettings::create();
    // A tempo other than the default shows that a missing child does not reset the settings
    // either.
    live.setProperty ("globalTempo", 77.0, nullptr);
    const auto before = live.createCopy();

    Dunmoor::PerInstanceSettings::restore (live, juce::ValueTree ("STATE"));
    EXPECT_TRUE (live.isEquivalentTo (before));
}

class PropsFileTest : public ::testing::Test
{
protected:
    korvane::test::ScopedDataRoot dataRoot;
    // Initialised after the data root above, so the default path is worked out while the temporary
    // root is in force.
    juce::File file = Dunmoor::PropsFile::getDefaultFile();
};

TEST_F (PropsFileTest, LivesInTheUserDataFolder)
{
    EXPECT_TRUE (file.isAChildOf (dataRoot.root()));
    EXPECT_TRUE (file.getFullPathName().endsWith ("/Korvane/Dunmoor/Data/props.korvane"));
}

TEST_F (PropsFileTest, SavedUserChildLoadsBackClampedWithoutUnknownKeys)
{
    struct Case { juce::var stored; int expected; };
    // Covers values within the range, above it, below it, and stored as text: 9 comes back as 3,
    // -2 as 0 and "1" as 1.
    const Case cases[] = { { 0, 0 }, { 3, 3 }, { 9, 3 }, { -2, 0 }, { "1", 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        auto saved = defaultUserSettings();
        saved.setProperty ("subBlockProcessingSize", c.stored, nullptr);
        saved.setProperty ("noSuchKey", 5, nullptr);
        saved.setProperty ("tailOffOnTransportStop", false, nullptr);
        ASSERT_TRUE (Dunmoor::PropsFile::save (file, saved, juce::ValueTree ("UPB_Props"), {}));

        // Loading goes into fresh defaults and not the saved tree, so the value of false checked
        // below can only have come from the file.
        auto user = defaultUserSettings();
        Dunmoor::PropsFile::loadUserSettings (file, user);

        EXPECT_EQ (user["subBlockProcessingSize"], juce::var (c.expected));
        EXPECT_FALSE (user.hasProperty ("noSuchKey"));
        EXPECT_FALSE (static_cast<bool> (user["tailOffOnTransportStop"]));
    }
}

TEST_F (PropsFileTest, MidiChannelOutsideItsRangeFallsBackToAll)
{
    auto saved = defaultUserSettings();
    saved.setProperty ("activeMidiChannel", 40, nullptr);
    ASSERT_TRUE (Dunmoor::PropsFile::save (file, saved, {}, {}));

    auto user = defaultUserSettings();
    // Starts from 5 so that the two possible outcomes differ: falling back gives 0, while ignoring
    // the bad value would leave 5.
    user.setProperty ("activeMidiChannel", 5, nullptr);
    Dunmoor::PropsFile::loadUserSettings (file, user);
    EXPECT_EQ (static_cast<int> (user["activeMidiChannel"]), 0);
}

TEST_F (PropsFileTest, WritesTheThreeTreesInOrderAndSkipsMissingOnes)
{
    juce::ValueTree midi ("MIDICC");
    midi.setProperty ("name", "map", nullptr);
    ASSERT_TRUE (Dunmoor::PropsFile::save (file, defaultUserSettings(), {}, midi));

    const auto props = korvane::loadValueTreeFromFile (file);
    ASSERT_TRUE (props.hasType ("props"));
    // The empty second tree leaves no gap, so the MIDI map moves up to index 1.
    ASSERT_EQ (props.getNumChildren(), 2);
    EXPECT_TRUE (props.getChild (0).isEquivalentTo (defaultUserSettings()));
    EXPECT_TRUE (props.getChild (1).isEquivalentTo (midi));
}

TEST_F (PropsFileTest, DamagedOrMissingFilesKeepTheDefaults)
{
    const auto defaults = defaultUserSettings();
    // Loads into new defaults on each call, so no case can profit from or suffer under an earlier
    // one.
    const auto check = [&] (const char* what)
    {
        SCOPED_TRACE (what);
        auto user = defaultUserSettings();
        Dunmoor::PropsFile::loadUserSettings (file, user);
        EXPECT_TRUE (user.isEquivalentTo (defaults));
    };

    check ("missing");

    // On a fresh data root the folder does not exist yet, and it has to be there before text can
    // be written.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("not a value tree at all"));
    check ("garbage");

    juce::ValueTree noUser ("props");
    noUser.appendChild (juce::ValueTree ("UPB_Props"), nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (noUser, file));
    check ("no user child");

    ASSERT_TRUE (file.deleteFile());
    // A folder now sits at the file's own path, so something exists there but cannot be read as a
    // file.
    ASSERT_TRUE (file.createDirectory());
    check ("a folder");
}

TEST_F (PropsFileTest, ConcurrentWritersNeverLeaveATornFile)
{
    // Two writers with different, large contents race each other while a reader checks that
    // every read sees one writer's complete tree.
    auto makeUser = [] (int seed)
    {
        // The filler steps through the alphabet by the seed, so 3 gives a, d, g and 7 gives a, h,
        // o. The two texts have the same length and different letters, so a mixture of them
        // matches neither, and 20000 characters make a partial write easier to catch.
        auto user = defaultUserSettings();
        juce::String filler;
        for (int i = 0; i < 20000; ++i)
            filler << juce::String::charToString (static_cast<juce::juce_wchar> ('a' + (i * seed) % 26));
        user.setProperty ("filler", filler, nullptr);
        return user;
    };
    const juce::ValueTree contents[] = { makeUser (3), makeUser (7) };
    // Puts a complete file in place before the reader starts; a missing file would count as a bad
    // read.
    ASSERT_TRUE (Dunmoor::PropsFile::save (file, contents[0], {}, {}));

    std::atomic<bool> done { false };
    std::atomic<int> badReads { 0 };

    // Every read, while the writers replace the file, must see one writer's complete tree.
    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto user = korvane::loadValueTreeFromFile (file).getChildWithName ("user");

            // A file that is absent or half written yields an invalid or different tree, which is
            // equivalent to neither content and so is counted.
            if (! (user.isEquivalentTo (contents[0]) || user.isEquivalentTo (contents[1])))
                ++badReads;
        }
    });

    std::vector<std::thread> writers;
    // The index is captured by value because the loop variable changes and ends while the threads
    // run. The contents and the file outlive the threads and can be shared by reference.
    for (int w = 0; w < 2; ++w)
        writers.emplace_back ([&, w] { for (int i = 0; i < 40; ++i) Dunmoor::PropsFile::save (file, contents[w], {}, {}); });

    for (auto& writer : writers)
        writer.join();

    // Set only after both writers have finished, so the reader is active during all 80 saves.
    done.store (true);
    reader.join();

    EXPECT_EQ (badReads.load(), 0);
    // Only the props file itself may remain in the folder, so a temporary file left behind by a
    // save would raise the count.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                | juce::File::ignoreHiddenFiles), 1);
}

} // namespace
