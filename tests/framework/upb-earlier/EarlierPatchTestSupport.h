/*
 * Builds a self-contained setting for the patch manager tests: a processor with six parameters,
 * patch files on disk, and recorders for what the manager and its library report. A test writes
 * fixture files, calls makeManager, which builds the manager on the processor's state and then
 * registers the recorder, and reads back the library tree, the files or the parameter values. A
 * second makeManager call acts as a restart, since it works on the files the first one left
 * behind. TestWorker runs a library job on its own thread.
 */
#pragma once

#include "core/parameters/ProcessorParameterFloat.h"
#include "support/JucePrinters.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "support/TestProcessor.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_Worker.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test
{

namespace ids = KVJuce_UPB_IDs;

/** A small parameter set with the kinds a patch load treats differently: framework parameters
    that can be locked or left out of patches, a plain JUCE float with steps, an int and a
    choice. The state has an undo manager, as the instrument's does. */
class EarlierPatchProcessor : public StubProcessor
{
public:
    EarlierPatchProcessor() : state (*this, &undo, "PARAMETERS", createLayout())
    {
        base ("Glide").includeInPatch = false;
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The skew of 0.3 gives low values more of the range: a normalised 0.5 maps to about 2002,
        // where a linear range would give 10010.
        layout.add (std::make_unique<ProcessorParameterFloat> ("Cutoff", "Cutoff", juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.3f), 1000.0f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("Drive", "Drive", juce::NormalisableRange<float> (0.0f, 10.0f), 1.0f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("Glide", "Glide", juce::NormalisableRange<float> (0.0f, 5.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Detune", 1 }, "Detune", juce::NormalisableRange<float> (-12.0f, 12.0f, 0.5f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "Octave", 1 }, "Octave", -2, 2, 0));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "Mode", 1 }, "Mode", juce::StringArray { "Mono", "Legato", "Duo", "Poly" }, 3));
        return layout;
    }

    float plain (const juce::String& id) { return state.getRawParameterValue (id)->load(); }
    // Works for Cutoff, Drive and Glide. Detune, Octave and Mode are plain JUCE parameters, for
    // which the cast gives null.
    ProcessorParameterBase& base (const juce::String& id) { return *dynamic_cast<ProcessorParameterBase*> (state.getParameter (id)); }

    // Declared before state, which keeps a pointer to it, so that it is built first and destroyed
    // last.
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

/** The instrument's rule on top of the base: locked parameters and those left out of patches
    keep their values. */
class LockAwarePatchManager : public KVJuce_UniversalPatchManager
{
public:
    using KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager;

    void applyParameterData (juce::ValueTree parameterData) override
    {
        // While an undo or redo runs, the undo manager is putting values back itself; applying
        // patch data now would write over that.
        if (getUndoManager() != nullptr && getUndoManager()->isPerformingUndoRedo())
            return;

        for (const auto& param : parameterData)
        {
            const auto* base = dynamic_cast<const ProcessorParameterBase*> (getParameterState().getParameter (param[ids::id].toString()));

            // A null base means a parameter of another kind, such as Detune, or an unknown id;
            // both go on to applyParameterValue. A framework parameter does so only when it
            // belongs in patches and is unlocked, so a locked Drive keeps its value.
            if (base == nullptr || (base->includeInPatch && ! base->locked.load()))
                applyParameterValue (param);
        }
    }
};

/** Records the manager's notifications in order. */
struct RecordingListener : KVJuce_UniversalPatchManager::Listener
{
    void patchLoadStarted (KVJuce_UniversalPatchManager*) override { events.push_back ("started"); }
    void patchLoaded (KVJuce_UniversalPatchManager*) override      { events.push_back ("loaded"); }
    void patchSaved (KVJuce_UniversalPatchManager*) override       { events.push_back ("saved"); }
    void showWarning (juce::String message) override                { warnings.add (message); }

    std::vector<std::string> events;
    juce::StringArray warnings;
};

// Names are copied at the time of the call, while changed keeps the entries themselves. A
// ValueTree is a handle on shared data, so a later edit of an entry shows through it. An invalid
// entry is recorded too.
struct RecordingLibraryListener : KVJuce_UPB_MDL_Manager::Listener
{
    void patchSelected (juce::ValueTree& entry) override  { selected.add (entry[ids::name].toString()); }
    void patchFileAdded (juce::ValueTree& entry) override { added.add (entry[ids::name].toString()); }
    void libraryChanged (juce::ValueTree& entry) override { changed.push_back (entry); }

    juce::StringArray selected, added;
    std::vector<juce::ValueTree> changed;
};

/** A patch file as the instrument writes one, built without the code under test. */
struct FixturePatch
{
    juce::String name;
    std::map<juce::String, juce::String> parameters {};
    std::map<juce::String, juce::String> metadata {};  ///< overrides and extra attributes; "-" removes one
    juce::String root = "patch";
    juce::String fileName {};                          ///< the file's name without ".xml"; the name when empty
};

inline juce::File writeFixturePatch (const juce::File& folder, const FixturePatch& p)
{
    juce::XmlElement patch (p.root);
    auto* meta = patch.createNewChildElement ("metadata");

    const std::vector<std::pair<juce::String, juce::String>> defaults {
        { "name", p.name }, { "author", "Fixture" }, { "collection", "Factory" }, { "notes", "" },
        { "category", "Bass" }, { "types", "Mono," }, { "timbres", "Dark," }, { "favourite", "0" },
        { "instrument", "Tarnex" } };

    for (const auto& [key, value] : defaults)
        meta->setAttribute (key, value);

    // Runs after the defaults so that an override wins. An empty value leaves the attribute
    // present but blank, whereas "-" takes it out, and the library treats the two differently.
    for (const auto& [key, value] : p.metadata)
    {
        if (value == "-")
            meta->removeAttribute (key);
        else
            meta->setAttribute (key, value);
    }

    auto* params = patch.createNewChildElement ("parameter_data");

    for (const auto& [id, value] : p.parameters)
    {
        auto* param = params->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    const auto file = folder.getChildFile ((p.fileName.isNotEmpty() ? p.fileName : p.name) + ".xml");
    folder.createDirectory();
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
    // return the file.
    EXPECT_TRUE (patch.writeTo (file));
    return file;
}

inline juce::File writeTextFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** Points HOME at a folder with a ".Trash", so that JUCE's trash never touches the real one. */
class ScopedTrash
{
public:
    explicit ScopedTrash (const juce::File& home) : trash (home.getChildFile (".Trash"))
    {
        trash.createDirectory();

        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* value = std::getenv ("HOME"))
            previous = value;

        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTrash() { ::setenv ("HOME", previous.c_str(), 1); }

    bool holds (const juce::String& fileName) const { return trash.getChildFile (fileName).existsAsFile(); }

    const juce::File trash;

private:
    std::string previous;
};

/** Folders under a fresh data root; fixture patches are written before the manager is made,
    so its first rebuild finds them. */
template <typename Manager = KVJuce_UniversalPatchManager>
struct EarlierPatchEnvironment
{
    ScopedDataRoot root;
    EarlierPatchProcessor processor;
    juce::File factory = root.root().getChildFile ("common/Korvane/Tarnex/Patches");
    juce::File user = root.root().getChildFile ("Documents/Korvane/Tarnex/User Patches");
    juce::File propsFile = root.root().getChildFile ("user/Korvane/Tarnex/Data/props.xml");
    juce::File libraryFile = root.root().getChildFile ("user/Korvane/Tarnex/Data/UPB_md_lib.xml");
    std::unique_ptr<Manager> manager;
    RecordingListener listener;

    Manager& makeManager() { return makeManager ({ factory, user }); }

    // The old manager goes before the new one is built, so the two never work on the same files at
    // once. References from an earlier call or from library() are dead afterwards. The third
    // constructor argument stays factory and user, whatever folders a test passes.
    Manager& makeManager (const juce::Array<juce::File>& folders)
    {
        removeListener();
        manager.reset();
        manager = std::make_unique<Manager> (processor.state, folders, juce::Array<juce::File> { factory, user }, propsFile, libraryFile);
        // Registered after construction, so notifications sent by the constructor itself aren't
        // recorded.
        manager->addListener (&listener);
        return *manager;
    }

    KVJuce_UPB_MDL_Manager& library() { return manager->getLibrary(); }

    juce::StringArray entryNames()
    {
        juce::StringArray names;

        for (const auto& entry : library().libraryTree)
            names.add (entry[ids::name].toString());

        return names;
    }

    void removeListener()
    {
        if (manager != nullptr)
            manager->removeListener (&listener);
    }

    // The listener is declared after the manager and would be destroyed before it, so the manager
    // is detached and deleted here while the listener still exists.
    ~EarlierPatchEnvironment()
    {
        removeListener();
        manager.reset();
    }
};

/** A worker thread for library jobs that asks the job to stop once it has done stopAfter
    files. */
class TestWorker : public juce::Thread,
                   public KVJuce_UPB_Worker
{
public:
    explicit TestWorker (std::function<void (KVJuce_UPB_Worker&)> jobToRun, int stopAfterFiles = -1)
        : juce::Thread ("library job"), job (std::move (jobToRun)), stopAfter (stopAfterFiles) {}

    // Waits for the thread here, while job and progress still exist for it to use.
    ~TestWorker() override { stopThread (10000); }

    // With stopAfter at 2 this turns true after the second setProgress call. The job has to poll
    // it, as nothing interrupts it; a negative stopAfter never stops it.
    bool shouldExit() const override { return threadShouldExit() || (stopAfter >= 0 && filesDone >= stopAfter); }
    // Called on the worker thread. The vector has no lock, so a test reads progress after runToEnd
    // has returned.
    void setProgress (double fraction) override { progress.push_back (fraction); ++filesDone; }

    void run() override { job (*this); }

    // Blocks the calling thread without pumping messages, so whatever the job posts to the message
    // thread stays queued until the test pumps. False means that the job was still running after
    // 10 seconds.
    bool runToEnd()
    {
        startThread();
        return waitForThreadToExit (10000);
    }

    std::vector<double> progress;

private:
    std::function<void (KVJuce_UPB_Worker&)> job;
    int stopAfter;
    std::atomic<int> filesDone { 0 };
};

} // namespace korvane::test
