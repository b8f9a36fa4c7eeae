/*
 * Checks how user settings and the patch folder list are stored in the properties file and read
 * back. The rig supplies a private data root and writes a file as an earlier run would have left
 * it; the tests then load it through the settings functions and compare with the defaults. Loading
 * is expected to repair what it finds: out-of-range values are limited, unknown keys dropped, and
 * unreadable files replaced by defaults. Writing is expected to leave the caller's tree alone and
 * to replace the file only on success.
 */
#include "core/files/ValueTreeFile.h"
#include "support/ScopedDataRoot.h"
#include "support/ScopedFileSizeLimit.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/UserSettings.h"
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace Settings = Tarnex::UserSettings;

// Member order matters: root is constructed before file, so the path is worked out while the
// private data root is in force, and root is destroyed last.
struct SettingsRig
{
    korvane::test::ScopedDataRoot root;
    juce::File file = Tarnex::Paths::propertiesFile();

    /** A properties file as an earlier instance wrote it. */
    void store (const juce::ValueTree& user, const juce::Array<juce::File>& folders)
    {
        juce::ValueTree browser ("UPB_Props");
        browser.appendChild (KVJuce_UPB_BrowserProperties::createDirectoryList (folders), nullptr);
        // A failed assertion here returns from store alone. The test is marked as failed but its
        // body carries on.
        ASSERT_TRUE (Settings::writeProperties (file, user, browser, juce::ValueTree ("MIDICC")));
    }
};

TEST (TarnexUserSettings, AFreshMachineGetsTheElevenDefaultsAndBothFolders)
{
    SettingsRig rig;
    // The defaults must come from the absence of a file, so the test first makes sure that nothing
    // is there.
    ASSERT_FALSE (rig.file.exists());
    const auto settings = Settings::createUserSettings (rig.file);

    // The order counts as well as the names, because the loop below compares property i with key
    // i.
    const juce::StringArray keys { "width", "height", "isBrowserVisible", "TailOffOnTransportStop", "ParameterDisplayTimerLength",
                                   "subBlockProcessingSize", "GlobalTuning", "PreferredDefaultSequencerMode", "TimeoutLength",
                                   "upbFontSize", "modWheelSensitivity" };
    // Checked before the loop so that each index is valid on both sides.
    ASSERT_EQ (settings->getNumProperties(), keys.size());

    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ (settings->getPropertyName (i).toString(), keys[i]);

    EXPECT_EQ (static_cast<int> ((*settings)["width"]), 1185);
    // The same missing file also stands for a missing folder list, which must then be the default
    // one, with the factory folder first.
    EXPECT_EQ (Settings::readPatchFolderList (rig.file), Settings::defaultPatchFolders());
    EXPECT_EQ (Settings::defaultPatchFolders()[0], Tarnex::Paths::factoryPatchFolder());
}

TEST (TarnexUserSettings, StoredSettingsComeBackCheckedAndUnknownKeysStayOut)
{
    struct Case
    {
        const char* key;
        juce::var stored;
        juce::var expected;   // void: the key is absent
    };

    // Sub-block settings are limited to 0..3, so 9 comes back as 3 and -4 as 0. The oversampling
    // factor is not among the default keys, yet it is kept when stored, and 40 comes back as 2. An
    // unknown key is written to the file but must not survive loading.
    const Case cases[] = {
        { "width", 900, 900 },
        { "subBlockProcessingSize", 9, 3 },
        { "subBlockProcessingSize", -4, 0 },
        { "distortionOversamplingFactor", 2, 2 },
        { "distortionOversamplingFactor", 40, 2 },
        { "somethingElse", 5, juce::var() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.key << " = " << c.stored.toString());
        SettingsRig rig;
        // Starting from the full defaults changes one key per case, so a wrong result can be
        // traced to that key.
        auto user = Settings::createDefaults();
        user.setProperty (c.key, c.stored, nullptr);
        rig.store (user, Settings::defaultPatchFolders());

        const auto settings = Settings::createUserSettings (rig.file);
        // Reading a property that a ValueTree does not have gives a void var, which equals the
        // void expected value of the unknown key.
        EXPECT_EQ ((*settings)[c.key], c.expected);
    }
}

TEST (TarnexUserSettings, TheFolderListRoundTripsAndDamagedFilesGiveTheDefaults)
{
    struct Case
    {
        const char* what;
        std::function<void (SettingsRig&)> prepare;
        bool defaults;
    };

    // Nothing here creates these folders, so the list must come back even when its entries do not
    // exist. Array comparison also makes their order count.
    const juce::Array<juce::File> mine { juce::File ("/music/patches/a"), juce::File ("/music/patches/b"), juce::File ("/x") };

    // An empty list counts as no list and gives the defaults, just like a file that cannot be
    // parsed or has no content. The last two cases bypass store, so they create the parent
    // directory themselves.
    const Case cases[] = {
        { "three folders", [&] (SettingsRig& r) { r.store (Settings::createDefaults(), mine); }, false },
        { "no folders", [] (SettingsRig& r) { r.store (Settings::createDefaults(), {}); }, true },
        { "not a value tree", [] (SettingsRig& r) { ASSERT_TRUE (r.file.getParentDirectory().createDirectory() && r.file.replaceWithText ("<props/>")); }, true },
        { "empty file", [] (SettingsRig& r) { ASSERT_TRUE (r.file.getParentDirectory().createDirectory() && r.file.create().wasOk()); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsRig rig;
        c.prepare (rig);
        EXPECT_EQ (Settings::readPatchFolderList (rig.file), c.defaults ? Settings::defaultPatchFolders() : mine);
        // Whatever happened to the file, the settings must come back complete, not just the
        // folders.
        EXPECT_EQ (Settings::createUserSettings (rig.file)->getNumProperties(), Settings::createDefaults().getNumProperties());
    }
}

TEST (TarnexUserSettings, WritingKeepsTheLiveTreeAndAFailedWriteKeepsTheOldFile)
{
    SettingsRig rig;
    auto user = Settings::createDefaults();
    // The browser flag is set to true so that the two sides can be told apart: the file must hold
    // false while the caller's tree still says true.
    user.setProperty ("isBrowserVisible", true, nullptr);
    rig.store (user, Settings::defaultPatchFolders());

    EXPECT_TRUE (static_cast<bool> (user["isBrowserVisible"])) << "the live settings are not changed";
    const auto written = korvane::loadValueTreeFromFile (rig.file);
    // The children are read by index below, so their number is checked first and their order is
    // part of the file format.
    ASSERT_EQ (written.getNumChildren(), 3);
    EXPECT_EQ (written.getChild (0).getType().toString(), "userStateNode");
    EXPECT_EQ (written.getChild (1).getType().toString(), "UPB_Props");
    EXPECT_EQ (written.getChild (2).getType().toString(), "MIDICC");
    EXPECT_FALSE (static_cast<bool> (written.getChild (0)["isBrowserVisible"]));

    juce::MemoryBlock before;
    ASSERT_TRUE (rig.file.loadFileAsData (before));
    // The width changes so that a write which did get through would alter the bytes compared at
    // the end.
    user.setProperty ("width", 1400, nullptr);

    {
        // Inside this scope files cannot grow beyond 16 bytes, which makes the write fail part
        // way. The limit ends with the scope, before the file is read again.
        korvane::test::ScopedFileSizeLimit fullDisk (16);
        EXPECT_FALSE (Settings::writeProperties (rig.file, user, {}, {}));
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (rig.file.loadFileAsData (after));
    EXPECT_EQ (before, after);
}

TEST (TarnexUserSettings, SubBlockSizesAreClamped)
{
    // The setting is limited to 0..3 and then doubles the size from 8: setting 2 gives 8 * 4 = 32
    // samples, and 1000 counts as 3 and gives 64.
    const std::pair<int, int> cases[] = { { -1, 8 }, { 0, 8 }, { 1, 16 }, { 2, 32 }, { 3, 64 }, { 4, 64 }, { 1000, 64 } };

    for (const auto& [setting, samples] : cases)
        EXPECT_EQ (Settings::subBlockSamples (setting), samples) << setting;
}

} // namespace
