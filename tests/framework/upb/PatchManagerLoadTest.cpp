/*
 * Loads patches through PatchManager and checks the resulting parameter values, macros, current
 * patch and listener events. Tests that select a patch or ask for the default write their files
 * before the manager is made, while loadPatchFile takes a file directly and also works with one
 * written later. Events are cleared after a preparatory load wherever the test looks at what
 * follows. Other tests restore host state, replay a load through undo and change the listener list
 * in the middle of a callback. The final test builds its own processor to show that folders and
 * patch filtering follow the processor's name.
 */
#include "PatchTestSupport.h"

namespace korvane::upb
{
namespace
{

using test::FixturePatch;
using test::writeFixturePatch;

// Counts notifications rather than changes, so setting a parameter to the value it already has
// still shows up here.
struct ValueChangeCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
    int count = 0;
};

class PatchManagerLoadTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture object for each test, so no events or parameter values carry over
    // from one test to the next.
    test::PatchEnvironment<> env;
};

TEST_F (PatchManagerLoadTest, SelectingAnEntryLoadsParametersMacrosAndBecomesCurrent)
{
    // "Unknown" matches no parameter of the test processor; the load has to pass over it and still
    // apply the other two.
    const auto file = writeFixturePatch (env.factory, { "Grit", { { "Cutoff", 42.0 }, { "Drive", 7.5 }, { "Unknown", 3.0 } }, "Dunmoor", "", "Growl" });
    auto& manager = env.makeManager();

    manager.setSelectedPatch (file.getFullPathName());

    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 42.0f);
    EXPECT_FLOAT_EQ (env.processor.plain ("Drive"), 7.5f);
    // Comparing the whole list proves the order and also that each event came just once.
    EXPECT_EQ (env.listener.events, (std::vector<std::string> { "started", "loaded" }));
    EXPECT_EQ (manager.getCurrentPatchFile(), file);
    EXPECT_EQ (manager.getCurrentPatchName(), "Grit");

    auto* macro = env.macros.getMacroParameter ("macro1");
    ASSERT_NE (macro, nullptr);
    EXPECT_EQ (macro->mappings["name"].toString(), "Growl");
    EXPECT_FLOAT_EQ (macro->getMappingAmount ("Cutoff"), 0.25f);
}

TEST_F (PatchManagerLoadTest, StoredValuesRespectLocksExclusionsAndParameterKinds)
{
    auto& manager = env.makeManager();

    struct Case
    {
        const char* description;
        const char* id;
        bool locked, excluded;
        // Both are in the parameter's own units, not in the 0 to 1 range the host uses.
        float stored, expected;
        int expectedNotifications;
    };
    // The first two rows hold the same numbers: the first leaves Cutoff at 70, the loop moves it
    // back to 50 through the host call, and the stored 70 must win again. A lock stops a different
    // value without any notification, but a stored value equal to the current one is announced
    // even when locked.
    const Case cases[] = {
        { "maker's parameter is set", "Cutoff", false, false, 70.0f, 70.0f, 1 },
        { "a host change not yet flushed is still replaced", "Cutoff", false, false, 70.0f, 70.0f, 1 },
        { "locked keeps its value", "Cutoff", true, false, 70.0f, 50.0f, 0 },
        { "excluded keeps its value", "Cutoff", false, true, 70.0f, 50.0f, 0 },
        { "JUCE parameter is always set", "Plain", false, false, 9.0f, 9.0f, 1 },
        { "equal value announces itself again", "Cutoff", false, false, 50.0f, 50.0f, 1 },
        { "equal value announces even when locked", "Cutoff", true, false, 50.0f, 50.0f, 1 },
    };

    for (const auto& c : cases)
    {
        auto* parameter = env.processor.state.getParameter (c.id);
        // The host call takes a value from 0 to 1, hence the conversion. The starting points are
        // 50 and 5, so a stored 70 or 9 that was not applied is visible.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::String (c.id) == "Plain" ? 5.0f : 50.0f));

        // Locking and exclusion exist only on ProcessorParameterBase; a parameter of another type
        // skips this block and has no such flags to respect.
        if (auto* base = dynamic_cast<ProcessorParameterBase*> (parameter))
        {
            base->locked = c.locked;
            base->includeInPatch = ! c.excluded;
        }

        ValueChangeCounter counter;
        // Attached after the starting value is set, so only applyParameterData is counted. It must
        // be removed before the counter goes out of scope, because the parameter keeps a bare
        // pointer to it.
        parameter->addListener (&counter);
        juce::ValueTree data ("parameter_data");
        data.appendChild (juce::ValueTree ("PARAM", { { "id", c.id }, { "value", c.stored } }), nullptr);
        manager.applyParameterData (data);
        parameter->removeListener (&counter);

        EXPECT_FLOAT_EQ (env.processor.plain (c.id), c.expected) << c.description;
        EXPECT_EQ (counter.count, c.expectedNotifications) << c.description;

        if (auto* base = dynamic_cast<ProcessorParameterBase*> (parameter))
        {
            base->locked = false;
            base->includeInPatch = true;
        }
    }

}

TEST_F (PatchManagerLoadTest, UnloadableFilesChangeNothingAndIncompletePatchesStillLoad)
{
    auto& manager = env.makeManager();
    const auto first = writeFixturePatch (env.user, { "First", { { "Cutoff", 10.0 } } });
    // A patch must already be current, otherwise a refused load could not be told from one that
    // cleared everything.
    manager.loadPatchFile (first);
    env.listener.events.clear();

    juce::String deep;
    for (int i = 0; i < 3000; ++i)
        deep << "<patch>";

    struct Case { const char* description; juce::String text; bool loads; };
    // The refused rows have to come first. All rows use the same case.xml, so once one has loaded,
    // the current file equals it and a later refused row would fail the comparison. The last row
    // also sets up the Cutoff check after the loop.
    const Case cases[] = {
        { "corrupt XML", "<patch><metadata name=\"Broken\"><parameter_data>", false },
        { "not XML at all", "\x01\x02 binary junk", false },
        { "forged nesting", deep, false },
        { "no parameter_data or macro_data", "<patch><metadata name=\"Bare\"/></patch>", true },
        { "any root element", "<something><parameter_data><PARAM id=\"Cutoff\"/></parameter_data></something>", true },
    };

    for (const auto& c : cases)
    {
        const auto file = test::writeTextFile (env.user.getChildFile ("case.xml"), c.text);
        env.listener.events.clear();
        manager.loadPatchFile (file);

        // A refused file must not send even "started", since any event counts as a load here.
        EXPECT_EQ (! env.listener.events.empty(), c.loads) << c.description;
        EXPECT_EQ (manager.getCurrentPatchFile() == file, c.loads) << c.description;
    }

    // The last case carried a PARAM without "value", which reads as 0.
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 0.0f);

    env.listener.events.clear();
    // A missing file, a folder and an empty File are all ignored without an event.
    manager.loadPatchFile (env.user.getChildFile ("missing.xml"));
    manager.loadPatchFile (env.user);
    manager.loadPatchFile (juce::File());
    EXPECT_TRUE (env.listener.events.empty());
}

TEST_F (PatchManagerLoadTest, TheCurrentPatchKeepsItsIdentityAcrossLoads)
{
    auto& manager = env.makeManager();
    manager.loadPatchFile (writeFixturePatch (env.user, { "One", { { "Cutoff", 1.0 } } }));
    // A ValueTree is a handle to a shared node, so this copy keeps pointing at the manager's own
    // tree and shows later changes to it.
    const auto held = manager.getCurrentPatch();

    manager.loadPatchFile (writeFixturePatch (env.user, { "Two", { { "Drive", 2.0 } } }));

    // Compares node identity, not contents: the second load must refill the same tree instead of
    // putting a new one in its place.
    EXPECT_EQ (held, manager.getCurrentPatch());
    EXPECT_EQ (held.getChildWithName ("metadata")["name"].toString(), "Two");
    // One child means the old parameter list was replaced; merging Cutoff from the first patch
    // with Drive from the second would give two.
    EXPECT_EQ (held.getChildWithName ("parameter_data").getNumChildren(), 1);
}

TEST_F (PatchManagerLoadTest, ALoadReplayedByUndoOnlyChangesTheFile)
{
    auto& manager = env.makeManager();
    const auto a = writeFixturePatch (env.user, { "A", { { "Cutoff", 11.0 } } });
    const auto b = writeFixturePatch (env.user, { "B", { { "Cutoff", 22.0 } } });
    manager.loadPatchFile (a);

    // Does nothing when performed and loads a patch when undone, so loadPatchFromTree runs while
    // the UndoManager is in the middle of an undo.
    struct LoadOnUndo : juce::UndoableAction
    {
        LoadOnUndo (PatchManager& m, juce::File f) : manager (m), file (std::move (f)) {}
        bool perform() override { return true; }
        bool undo() override
        {
            const auto xml = juce::XmlDocument::parse (file);
            manager.loadPatchFromTree (juce::ValueTree::fromXml (*xml), file);
            return true;
        }
        PatchManager& manager;
        juce::File file;
    };

    // Starts a separate transaction, so the undo below reverts this action alone and not steps
    // recorded by the load of A.
    env.processor.undo.beginNewTransaction();
    // The UndoManager takes ownership of the action and deletes it.
    env.processor.undo.perform (new LoadOnUndo (manager, b));
    env.listener.events.clear();
    env.processor.undo.undo();

    EXPECT_EQ (manager.getCurrentPatchFile(), b);
    // File and contents part ways here: the current file is already B, but the name and Cutoff are
    // still those of A, and "loaded" is never sent.
    EXPECT_EQ (manager.getCurrentPatchName(), "A");
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 11.0f);
    EXPECT_EQ (env.listener.events, (std::vector<std::string> { "started" }));
}

TEST_F (PatchManagerLoadTest, HostStateRoundTripTrustsOnlyPathsInsideThePatchFolders)
{
    const auto inside = writeFixturePatch (env.user, { "Inside", { { "Cutoff", 5.0 } } });
    const auto outsideFolder = env.root.root().getChildFile ("elsewhere");
    const auto outside = writeFixturePatch (outsideFolder, { "Outside", { { "Cutoff", 6.0 } } });
    auto& manager = env.makeManager();
    manager.loadPatchFile (inside);

    juce::ValueTree saved ("STATE");
    manager.writeStateTo (saved);
    // The saved state has two parts in a fixed order: the child that carries the path, then the
    // parameter values.
    ASSERT_EQ (saved.getNumChildren(), 2);
    EXPECT_EQ (saved.getChild (0)["path"].toString(), inside.getFullPathName());
    EXPECT_EQ (saved.getChild (1).getType().toString(), "parameter_data");

    struct Case { const char* description; juce::String path; bool withMetadata; juce::File expectedFile; };
    // The traversal row begins with the user folder's path as plain text, so a bare prefix
    // comparison would accept it. The rows share one manager and the first makes the inside file
    // current, so the later ones also show that a refused path clears the current file instead of
    // keeping the last one.
    const Case cases[] = {
        { "file inside the folders", inside.getFullPathName(), true, inside },
        { "file outside the folders", outside.getFullPathName(), true, {} },
        { "traversal out of a folder", env.user.getFullPathName() + "/../../elsewhere/Outside.xml", true, {} },
        { "relative path", "Inside.xml", true, {} },
        { "vanished file", env.user.getChildFile ("Gone.xml").getFullPathName(), true, {} },
        { "no metadata at all", {}, false, {} },
    };

    for (const auto& c : cases)
    {
        // createCopy is deep, so each row edits its own state and the saved one stays intact.
        auto state = saved.createCopy();
        if (c.withMetadata)
            state.getChildWithName ("metadata").setProperty ("path", c.path, nullptr);
        else
            state.removeChild (state.getChildWithName ("metadata"), nullptr);
        // Relies on Cutoff being the first PARAM in the saved state, since that is the parameter
        // checked below.
        state.getChildWithName ("parameter_data").getChild (0).setProperty ("value", 33.0, nullptr);

        // Moves Cutoff away first, so that the 33 can only come from the restore.
        env.processor.state.getParameter ("Cutoff")->setValueNotifyingHost (0.0f);
        manager.restoreFromState (state);

        EXPECT_EQ (manager.getCurrentPatchFile(), c.expectedFile) << c.description;
        // The values are restored in every row; a refused path costs the state its file but not
        // its sound.
        EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 33.0f) << c.description;
    }
}

TEST_F (PatchManagerLoadTest, DefaultPatchIsTheEntryWithAlphaOne)
{
    // "Second" is written first, so the default cannot simply be the earliest file.
    writeFixturePatch (env.factory, { "Second", { { "Cutoff", 2.0 } }, "Dunmoor", "2" });
    writeFixturePatch (env.factory, { "First", { { "Cutoff", 1.0 } }, "Dunmoor", "1" });
    auto& manager = env.makeManager();

    manager.loadDefaultPatch();
    EXPECT_EQ (manager.getCurrentPatchName(), "First");
}

TEST_F (PatchManagerLoadTest, NoDefaultPatchLoadsNothing)
{
    // The only patch has alpha 3: being the lowest present is not enough to become the default.
    writeFixturePatch (env.factory, { "Plain", { { "Cutoff", 2.0 } }, "Dunmoor", "3" });
    auto& manager = env.makeManager();

    manager.loadDefaultPatch();
    EXPECT_TRUE (env.listener.events.empty());
    // Without a load there is no current patch, and the tree is invalid rather than empty but
    // valid.
    EXPECT_FALSE (manager.getCurrentPatch().isValid());
}

TEST_F (PatchManagerLoadTest, ForeignInstrumentPatchesCannotBeSelected)
{
    const auto foreign = writeFixturePatch (env.factory, { "Alien", { { "Cutoff", 99.0 } }, "Tarnex" });
    auto& manager = env.makeManager();

    manager.setSelectedPatch (foreign.getFullPathName());
    EXPECT_TRUE (env.listener.events.empty());
    // 50 is where Cutoff starts, so the patch's 99 was never applied.
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 50.0f);
}

TEST_F (PatchManagerLoadTest, AListenerRemovingItselfDoesNotHideTheCallFromOthers)
{
    auto& manager = env.makeManager();

    // Leaves the listener list from inside its own callback. A loop that walks the list by index
    // would then skip whoever comes next.
    struct SelfRemover : PatchManager::Listener
    {
        explicit SelfRemover (PatchManager& m) : manager (m) {}
        void patchLoaded() override { ++calls; manager.removeListener (this); }
        PatchManager& manager;
        int calls = 0;
    };

    SelfRemover first (manager);
    // The environment's listener is taken out and added again so that it stands behind the
    // self-remover, the position that would be skipped.
    manager.removeListener (&env.listener);
    manager.addListener (&first);
    manager.addListener (&env.listener);
    manager.addListener (&env.listener); // a second add is ignored

    // Two loads are needed: the first shows that the next listener is still called, the second
    // that the self-remover is really gone. A listener registered twice would record each event
    // twice.
    manager.loadPatchFile (writeFixturePatch (env.user, { "P", {} }));
    manager.loadPatchFile (writeFixturePatch (env.user, { "Q", {} }));

    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (env.listener.events, (std::vector<std::string> { "started", "loaded", "started", "loaded" }));
}

TEST_F (PatchManagerLoadTest, MissingPropertiesFileGivesDefaultFoldersAndSlots)
{
    auto& manager = env.makeManager();

    // Array comparison is ordered, so the factory folder has to come before the user folder.
    EXPECT_EQ (manager.getDirectoryList(), (juce::Array<juce::File> { env.factory, env.user }));
    const auto slots = manager.getBrowserProperties()->getChildWithName ("ProgChangeSlots");
    EXPECT_EQ (slots.getNumChildren(), 128);
    EXPECT_EQ (manager.getBrowserProperties()->getChild (manager.getBrowserProperties()->getNumChildren() - 1).getType().toString(),
               "GlobalDirectoryList");
    EXPECT_EQ (manager.getInitPatchFile(), env.factory.getChildFile ("Init.xml"));
}


// The product is whatever the processor is called: its folders, the patches it lists and
// the "instrument" of a new patch all follow the name.
TEST (PatchManagerProductTest, TheProcessorsNameChoosesFoldersAndPatches)
{
    // Declared first and therefore destroyed last, after the processor and the manager.
    test::ScopedDataRoot root;
    test::PatchTestProcessor processor ("Otherline");
    const auto factory = PatchFolders::getFactoryDirectory ("Otherline");
    const auto own = writeFixturePatch (factory, { "Own", { { "Cutoff", 12.0 } }, "Otherline" });
    // Lies in the same folder as the other patch, so only the instrument stored in the file can
    // tell them apart.
    const auto foreign = writeFixturePatch (factory, { "Foreign", { { "Cutoff", 99.0 } }, korvane::test::testProduct });

    PatchManager manager (processor.state, PatchFolders::getPropertiesFile ("Otherline"));

    EXPECT_EQ (manager.getProductName(), "Otherline");
    EXPECT_EQ (manager.getFactoryDirectory(), factory);
    EXPECT_TRUE (manager.getUserDirectory().getFullPathName().endsWith ("/Otherline/User Patches"));
    EXPECT_EQ (manager.getLibrary().getLibraryFile(), PatchFolders::getLibraryFile ("Otherline").getFullPathName());
    EXPECT_EQ (manager.createEmptyPatch().getChildWithName ("metadata")["instrument"].toString(), "Otherline");

    manager.setSelectedPatch (foreign.getFullPathName());
    EXPECT_FLOAT_EQ (processor.plain ("Cutoff"), 50.0f);
    // Selecting the processor's own patch does work, which shows that the refusal above is not
    // just a manager that loads nothing.
    manager.setSelectedPatch (own.getFullPathName());
    EXPECT_FLOAT_EQ (processor.plain ("Cutoff"), 12.0f);
}

} // namespace
} // namespace korvane::upb
