/*
 * Gives the patch tests a processor to load into, a listener that logs what the manager reports,
 * writers for patch files and an environment joining them. A test writes files into the
 * environment's factory or user folder, calls makeManager(), then acts on the manager and reads
 * the outcome from the processor's state and the listener's vectors. The manager, the macros and
 * the test share one value tree, and much of the setup and teardown depends on the order in which
 * members are declared.
 */
#pragma once

#include "TestProduct.h"
#include "support/TestProcessor.h"
#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "support/JucePrinters.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "upb/Identifiers.h"
#include "upb/PatchFolders.h"
#include "upb/PatchManager.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test
{

/** A processor whose value-tree state is "parameter_data" with an undo manager, holding the
    kinds of parameter a patch load treats differently and two macros. */
class PatchTestProcessor : public StubProcessor
{
public:
    explicit PatchTestProcessor (const juce::String& product = korvane::test::testProduct)
        : StubProcessor (product), state (*this, &undo, "parameter_data", createLayout (undo)) {}

    // Static because it runs in the constructor's initialiser list, before state exists; the undo
    // manager is therefore passed in.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout (juce::UndoManager& um)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<ProcessorParameterFloat> ("Cutoff", "Cutoff", juce::NormalisableRange<float> (0.0f, 100.0f), 50.0f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("Drive", "Drive", juce::NormalisableRange<float> (0.0f, 10.0f), 1.0f));
        // A stock JUCE parameter beside the framework's own kinds. It is no
        // ProcessorParameterBase, so it can be read with plain ("Plain") but not with base
        // ("Plain").
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Plain", 1 }, "Plain", juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f));
        layout.add (std::make_unique<MacroProcessorParameter> ("macro1", "Macro 1", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &um));
        layout.add (std::make_unique<MacroProcessorParameter> ("macro2", "Macro 2", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &um));
        return layout;
    }

    // Reads the value in the parameter's own units, not normalised: an untouched Cutoff gives 50,
    // not 0.5. The id must be one from createLayout(), as the pointer is dereferenced unchecked.
    float plain (const juce::String& id) { return state.getRawParameterValue (id)->load(); }
    ProcessorParameterBase& base (const juce::String& id) { return *dynamic_cast<ProcessorParameterBase*> (state.getParameter (id)); }

    // Must stay declared before state: members are built in this order and destroyed in reverse,
    // and state and the macro parameters are handed its address.
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

/** Records the manager's notifications in order. */
struct RecordingListener : upb::PatchManager::Listener
{
    void patchLoadStarted() override  { events.push_back ("started"); }
    void patchLoaded() override       { events.push_back ("loaded"); }
    void patchSaved() override        { events.push_back ("saved"); }
    void showWarning (juce::String message) override { warnings.push_back (message); }

    // Warnings go to their own list, so their order relative to the events is not recorded.
    std::vector<std::string> events;
    std::vector<juce::String> warnings;
};

struct FixturePatch
{
    FixturePatch (juce::String n, std::map<juce::String, double> params = {}, juce::String instr = "Dunmoor",
                  juce::String alphaPosition = {}, juce::String macroName = "Macro 1")
        : name (std::move (n)), parameters (std::move (params)), instrument (std::move (instr)),
          alpha (std::move (alphaPosition)), macro1Name (std::move (macroName)) {}

    juce::String name;
    std::map<juce::String, double> parameters;
    juce::String instrument;
    juce::String alpha;
    juce::String macro1Name;
    juce::String collection = "Dunmoor", category = "Bass", types = "Lead,", timbres, notes;
};

/** Writes a patch file the way a factory patch looks, independently of the code under test. */
inline juce::File writeFixturePatch (const juce::File& folder, const FixturePatch& p)
{
    juce::XmlElement patch ("patch");
    auto* meta = patch.createNewChildElement ("metadata");
    meta->setAttribute ("name", p.name);
    meta->setAttribute ("author", "Fixture");
    meta->setAttribute ("collection", p.collection);
    meta->setAttribute ("notes", p.notes);
    meta->setAttribute ("category", p.category);
    meta->setAttribute ("types", p.types);
    meta->setAttribute ("timbres", p.timbres);
    meta->setAttribute ("favourite", "0");
    meta->setAttribute ("instrument", p.instrument);
    // An empty alpha leaves the attribute out altogether, which is not the same file as one with
    // an empty attribute.
    if (p.alpha.isNotEmpty())
        meta->setAttribute ("alpha", p.alpha);

    auto* params = patch.createNewChildElement ("parameter_data");
    for (const auto& [id, value] : p.parameters)
    {
        auto* param = params->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    // Every fixture maps macro1 to Cutoff by 0.25 and has no macro2 element, so a test can tell a
    // macro the patch names from one it leaves out.
    auto* macros = patch.createNewChildElement ("macro_data");
    auto* macro1 = macros->createNewChildElement ("macro1");
    macro1->setAttribute ("name", p.macro1Name);
    auto* mapping = macro1->createNewChildElement ("Mapping");
    mapping->setAttribute ("id", "Cutoff");
    mapping->setAttribute ("amount", 0.25);

    // The patch name is also the file name, so a second fixture of the same name in the same
    // folder replaces the first.
    const auto file = folder.getChildFile (p.name + ".xml");
    folder.createDirectory();
    EXPECT_TRUE (patch.writeTo (file));
    return file;
}

inline juce::File writeTextFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

/** Fixture patches are written first; the manager is made afterwards, so its first library
    rebuild finds them. */
template <typename Manager = upb::PatchManager>
struct PatchEnvironment
{
    // Declared first so that it is in place before the factory and user paths below are worked
    // out, and outlives everything that uses them.
    ScopedDataRoot root;
    PatchTestProcessor processor;
    MacroManager macros { processor.state };
    juce::File factory = upb::PatchFolders::getFactoryDirectory (korvane::test::testProduct);
    juce::File user = upb::PatchFolders::getUserDirectory (korvane::test::testProduct);
    std::unique_ptr<Manager> manager;
    RecordingListener listener;

    // The listener is attached after construction, so nothing sent from the manager's constructor
    // is logged. A second call invalidates the reference returned by the first.
    Manager& makeManager()
    {
        manager = std::make_unique<Manager> (processor.state, upb::PatchFolders::getPropertiesFile (korvane::test::testProduct));
        manager->macroManager = &macros;
        manager->addListener (&listener);
        return *manager;
    }

    // The listener is declared after the manager and would be destroyed before it. Detaching it
    // and resetting the manager here ends the manager while listener, macros and processor are all
    // still alive. The manager is null if makeManager() was not called.
    ~PatchEnvironment()
    {
        if (manager != nullptr)
            manager->removeListener (&listener);
        manager.reset();
    }
};

} // namespace korvane::test
