/*
 * Loads patches by file path, by tree, by selection in the library and by undo, then compares
 * parameter values, the manager's current patch and the recorded events. An accepted load reports
 * "started" and then "loaded", while an unreadable file reports nothing and leaves the state as it
 * was. Tests that look at one step's events clear the record just before it. Listeners that live
 * on the stack are taken off the manager before they go out of scope.
 */
#include "EarlierPatchTestSupport.h"

#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <thread>

namespace korvane::test
{
namespace
{

using Events = std::vector<std::string>;

TEST (EarlierPatchLoad, AFileSetsItsParametersAndBecomesCurrent)
{
    EarlierPatchEnvironment<> env;
    // Detune is given off its step, so 3.3 has to land on 3.5, and the load has to get past the id
    // "Unknown" and still finish.
    const auto file = writeFixturePatch (env.factory, { "Warm", { { "Cutoff", "440" }, { "Detune", "3.3" }, { "Octave", "1" },
                                                                  { "Mode", "1" }, { "Unknown", "5" } } });
    auto& manager = env.makeManager();

    juce::ValueTree current;
    manager.loadPatchFile (file.getFullPathName());

    EXPECT_EQ (env.listener.events, (Events { "started", "loaded" }));
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 440.0f);
    EXPECT_FLOAT_EQ (env.processor.plain ("Detune"), 3.5f) << "snapped to the range's step";
    EXPECT_FLOAT_EQ (env.processor.plain ("Octave"), 1.0f);
    EXPECT_FLOAT_EQ (env.processor.plain ("Mode"), 1.0f);
    EXPECT_EQ (manager.getCurrentPatchName(), "Warm");
    EXPECT_EQ (manager.getCurrentPatchFile(), file.getFullPathName());

    // The current patch stays one tree whose contents are replaced.
    current = manager.getCurrentPatch();
    const auto second = writeFixturePatch (env.user, { "Cold", { { "Cutoff", "880" } } });
    manager.loadPatchFile (second.getFullPathName());
    // For ValueTree, == asks whether both handles share one object, not whether the contents
    // match. The handle taken before the second load must therefore see the new patch, which lets
    // other holders of the tree keep theirs.
    EXPECT_TRUE (current == manager.getCurrentPatch());
    EXPECT_EQ (current.getChildWithName (ids::metadata)[ids::name].toString(), "Cold");
    EXPECT_TRUE (manager.getCurrentMetadata() == current.getChildWithName (ids::metadata));
}

TEST (EarlierPatchLoad, UnreadableFilesChangeNothing)
{
    EarlierPatchEnvironment<> env;
    const auto good = writeFixturePatch (env.factory, { "Good", { { "Cutoff", "300" } } });

    juce::String deep;
    // Leaves 5000 elements nested in one another with none closed, so the reader has to give up on
    // depth or on the missing end without running out of stack.
    for (int i = 0; i < 5000; ++i)
        deep << "<a>";

    struct Case
    {
        const char* label;
        juce::String path;
    };

    // The last case names a file that does exist in the factory folder, yet it is refused: a bare
    // name is not looked up in the patch folders.
    const std::vector<Case> cases {
        { "corrupt XML", writeTextFile (env.factory.getChildFile ("Broken.xml"), "<patch><metadata name=\"B\"").getFullPathName() },
        { "empty file", writeTextFile (env.factory.getChildFile ("Empty.xml"), "").getFullPathName() },
        { "nested too deeply", writeTextFile (env.factory.getChildFile ("Deep.xml"), deep).getFullPathName() },
        { "missing file", env.factory.getChildFile ("Gone.xml").getFullPathName() },
        { "a folder", env.factory.getFullPathName() },
        { "empty path", "" },
        { "relative path", "Good.xml" },
    };

    auto& manager = env.makeManager();
    // A good patch goes in first, so that "nothing changed" can be told from an empty or default
    // state: Cutoff must stay at 300 and the name at "Good".
    manager.loadPatchFile (good.getFullPathName());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        env.listener.events.clear();
        manager.loadPatchFile (c.path);

        EXPECT_TRUE (env.listener.events.empty());
        EXPECT_EQ (manager.getCurrentPatchFile(), good.getFullPathName());
        EXPECT_EQ (manager.getCurrentPatchName(), "Good");
        EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 300.0f);
    }
}

TEST (EarlierPatchLoad, ValuesThatAreNotNumbersFollowTheirRules)
{
    struct Case
    {
        const char* value;
        float expected;  // Drive starts at 4
    };

    // The cases fall into three groups. Text that reads as not finite leaves the 4 alone,
    // including 1e400, which is too large for a double. Text without a number counts as 0. Finite
    // numbers are held within 0 to 10, so 99 becomes 10 and -3 becomes 0.
    const std::vector<Case> cases {
        { "nan", 4.0f }, { "inf", 4.0f }, { "-inf", 4.0f }, { "1e400", 4.0f },
        { "abc", 0.0f }, { "", 0.0f }, { "99", 10.0f }, { "-3", 0.0f }, { "2.5", 2.5f },
    };

    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // The host value 0.4 means 4 in Drive's range of 0 to 10. It is set again for each case,
        // so that "left alone" differs from 0 and from the previous case's result.
        env.processor.state.getParameter ("Drive")->setValueNotifyingHost (0.4f);

        juce::ValueTree param (ids::PARAM);
        param.setProperty (ids::id, "Drive", nullptr);
        // Stored as text and not as a number, which is how a value read from an XML attribute
        // arrives.
        param.setProperty (ids::value, juce::String (c.value), nullptr);
        juce::ValueTree data (ids::parameter_data);
        data.appendChild (param, nullptr);

        manager.applyParameterData (data);
        EXPECT_FLOAT_EQ (env.processor.plain ("Drive"), c.expected);
    }
}

TEST (EarlierPatchLoad, AnyRootIsLoadedAndAPatchWithoutParametersStillBecomesCurrent)
{
    EarlierPatchEnvironment<> env;
    // The root is "Patch" with a capital letter, which differs from the "patch" of the format.
    const auto foreignRoot = writeFixturePatch (env.factory, { "Odd", { { "Cutoff", "700" } }, {}, "Patch" });
    const auto noParameters = writeTextFile (env.factory.getChildFile ("Bare.xml"), "<patch><metadata name=\"Bare\"/></patch>");
    auto& manager = env.makeManager();

    manager.loadPatchFile (foreignRoot.getFullPathName());
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 700.0f);
    EXPECT_EQ (manager.getCurrentPatchName(), "Odd");

    manager.loadPatchFile (noParameters.getFullPathName());
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 700.0f);
    EXPECT_EQ (manager.getCurrentPatchName(), "Bare");
    // The first patch's parameter block must be gone from the current tree, even though the values
    // it set are still in force.
    EXPECT_FALSE (manager.getCurrentPatch().getChildWithName (ids::parameter_data).isValid());
}

TEST (EarlierPatchLoad, LockedAndExcludedParametersKeepTheirValues)
{
    EarlierPatchEnvironment<LockAwarePatchManager> env;
    const auto file = writeFixturePatch (env.factory, { "Locks", { { "Cutoff", "500" }, { "Drive", "9" }, { "Glide", "4" }, { "Detune", "2" } } });
    auto& manager = env.makeManager();

    // The lock has to be in place before the load, as it is the load that skips the parameter:
    // Drive stays at 1 instead of taking the file's 9.
    env.processor.base ("Drive").locked = true;
    manager.loadPatchFile (file.getFullPathName());

    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 500.0f);
    EXPECT_FLOAT_EQ (env.processor.plain ("Drive"), 1.0f) << "locked";
    EXPECT_FLOAT_EQ (env.processor.plain ("Glide"), 0.0f) << "left out of patches";
    EXPECT_FLOAT_EQ (env.processor.plain ("Detune"), 2.0f) << "a plain JUCE parameter has no lock";

    env.processor.base ("Drive").locked = false;
    // The same file is loaded again with the lock off, which shows that the file's 9 was usable
    // all along.
    manager.loadPatchFile (file.getFullPathName());
    EXPECT_FLOAT_EQ (env.processor.plain ("Drive"), 9.0f);
}

TEST (EarlierPatchLoad, UndoingASelectionReloadsThePreviousPatchWithoutSettingParameters)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "First", { { "Cutoff", "200" } } });
    writeFixturePatch (env.factory, { "Second", { { "Cutoff", "4000" } } });
    auto& manager = env.makeManager();

    manager.setSelectedPatch ("First");
    env.processor.state.copyState();  // the state's timer would flush the values into the undoable tree
    manager.setSelectedPatch ("Second");
    env.processor.state.copyState();
    // Both checks stop the test early, because undoing a selection that never took effect would
    // prove nothing.
    ASSERT_FLOAT_EQ (env.processor.plain ("Cutoff"), 4000.0f);
    ASSERT_EQ (manager.getCurrentPatchName(), "Second");

    env.listener.events.clear();
    // A single undo has to take back both the selection and the parameter values flushed since,
    // hence the checks on Cutoff and on the selected flags below.
    ASSERT_TRUE (env.processor.undo.undo());

    EXPECT_EQ (env.listener.events, (Events { "started", "loaded" }));
    EXPECT_EQ (manager.getCurrentPatchName(), "First");
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 200.0f) << "restored by the undo history";
    EXPECT_TRUE (static_cast<bool> (env.library().findEntry ("First")[ids::selected]));
    EXPECT_FALSE (static_cast<bool> (env.library().findEntry ("Second")[ids::selected]));
}

TEST (EarlierPatchLoad, AHostStateBecomesCurrentWithItsProcessorData)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    juce::ValueTree state ("STATE");
    // A ValueTree node can have just one parent, so the metadata is copied out of the empty patch
    // before it is added to the state.
    auto metadata = KVJuce_UPB_PatchFile::createEmptyPatch().getChildWithName (ids::metadata).createCopy();
    metadata.setProperty (ids::name, "From Host", nullptr);
    state.appendChild (metadata, nullptr);
    juce::ValueTree params (ids::parameter_data);
    juce::ValueTree param (ids::PARAM);
    param.setProperty (ids::id, "Cutoff", nullptr).setProperty (ids::value, 5000.0, nullptr);
    params.appendChild (param, nullptr);
    state.appendChild (params, nullptr);
    state.appendChild (juce::ValueTree ("processor_data").setProperty ("DelayLock", true, nullptr), nullptr);

    manager.loadPatchFromTree (state);

    EXPECT_EQ (env.listener.events, (Events { "started", "loaded" }));
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 5000.0f);
    EXPECT_EQ (manager.getCurrentPatchName(), "From Host");
    // The state came in with the root "STATE"; its children are taken over, but the current tree
    // keeps the type "patch".
    EXPECT_TRUE (manager.getCurrentPatch().hasType (ids::patch));
    EXPECT_TRUE (manager.getCurrentPatch().getChildWithName ("processor_data").isValid());
    // A state from the host has no file behind it, so the path must be empty.
    EXPECT_TRUE (manager.getCurrentPatchFile().isEmpty());
}

TEST (EarlierPatchLoad, ALoadOffTheMessageThreadAnnouncesOnTheMessageThread)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    struct ThreadCheck : KVJuce_UniversalPatchManager::Listener
    {
        // Notes the calling thread at each call, so one list shows both how often the listener ran
        // and where.
        void patchLoaded (KVJuce_UniversalPatchManager*) override { onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread()); }
        std::vector<bool> onMessageThread;
    } check;

    manager.addListener (&check);

    auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
    std::thread other ([&] { manager.loadPatchFromTree (patch); });
    // Joining blocks the message thread, so an announcement posted to it is still waiting
    // afterwards. An entry in the list at this point would mean that the listener ran on the other
    // thread.
    other.join();

    EXPECT_TRUE (check.onMessageThread.empty());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! check.onMessageThread.empty(); }));
    // Exactly one call, made on the message thread; a second one or a false would fail.
    EXPECT_EQ (check.onMessageThread, std::vector<bool> { true });
    manager.removeListener (&check);
}

TEST (EarlierPatchLoad, ListenersRunNewestFirstAndARemovedOneIsNotCalled)
{
    EarlierPatchEnvironment<> env;
    auto& manager = env.makeManager();

    std::vector<int> order;

    struct Named : KVJuce_UniversalPatchManager::Listener
    {
        Named (int n, std::vector<int>& o) : number (n), order (o) {}
        // Removes its victim in the middle of the announcement, so the manager's list changes
        // while it is being walked.
        void patchLoadStarted (KVJuce_UniversalPatchManager* m) override
        {
            order.push_back (number);

            if (victim != nullptr)
                m->removeListener (victim);
        }
        int number;
        std::vector<int>& order;
        Listener* victim = nullptr;
    };

    Named one (1, order), two (2, order), three (3, order);
    manager.addListener (&one);
    manager.addListener (&two);
    // Adding a listener twice or adding null must have no effect. A second entry for two would
    // survive the single removal and show up in the order.
    manager.addListener (&two);
    manager.addListener (nullptr);
    manager.addListener (&three);
    three.victim = &two;

    manager.loadPatchFromTree (KVJuce_UPB_PatchFile::createEmptyPatch());
    // three was added last and runs first; it removes two before its turn, which leaves 3, 1
    // instead of 3, 2, 1.
    EXPECT_EQ (order, (std::vector<int> { 3, 1 }));

    // Both live on this stack and are destroyed before the environment and its manager, which
    // would otherwise be left with dangling pointers.
    manager.removeListener (&one);
    manager.removeListener (&three);
}

} // namespace
} // namespace korvane::test
