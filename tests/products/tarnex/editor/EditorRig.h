/*
 * Fills a scoped data root with the factory patches, builds a processor over it, and opens or
 * closes its editor on request. container() and panel() go through the editor, so openEditor() has
 * to come first.
 */
#pragma once

#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/editor/TarnexAudioProcessorEditor.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <memory>

namespace tarnex::test
{

/** A processor over a data root holding the factory patches, and its editor. */
struct EditorRig
{
    // Members are destroyed in reverse order, so the data root outlasts the processor.
    korvane::test::ScopedDataRoot root;
    std::unique_ptr<Tarnex::TarnexAudioProcessor> processor;
    std::unique_ptr<Tarnex::TarnexAudioProcessorEditor> editor;

    EditorRig()
    {
        const auto factory = Tarnex::Paths::factoryPatchFolder();
        factory.createDirectory();
        juce::File (TARNEX_FACTORY_SOURCE).copyDirectoryTo (factory);
        processor = std::make_unique<Tarnex::TarnexAudioProcessor>();
    }

    ~EditorRig() { closeEditor(); }

    Tarnex::TarnexAudioProcessorEditor& openEditor()
    {
        editor.reset (dynamic_cast<Tarnex::TarnexAudioProcessorEditor*> (processor->createEditor()));
        return *editor;
    }

    void closeEditor()
    {
        // The processor hears of the closing while the editor still exists. The null check lets
        // the destructor follow a test's own closeEditor().
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());

        editor.reset();
    }

    juce::ValueTree& data() { return processor->getProcessorData(); }
    juce::ValueTree& user() { return *processor->getUserState(); }
    Tarnex::Tarn_PluginGuiContainer& container() { return editor->getContainer(); }
    Tarnex::Tarnex_GUI& panel() { return container().getInstrumentPanel(); }
};

} // namespace tarnex::test
