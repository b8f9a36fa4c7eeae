// Tarnex's GUI forms only: never in one unit with the core forms.
#include "TarnexEditorPages.h"

#include "GallerySupport.h"
#include "tarnex/editor/TarnexAudioProcessorEditor.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <iostream>
#include <memory>

// All three pages come from one live editor: a property of the processor's state is set, messages
// are pumped, then the editor is saved. Each page therefore starts from what the one before it
// left.
int renderTarnexEditorPages (const juce::File& folder, const std::function<bool (juce::Component&, const juce::File&)>& save)
{
    // Comes first, so the container path is asked for while the temporary folder is in force, and
    // the folder outlives the processor and the editor.
    gallery::ScopedDataFolder root ("tarnex-editor-gallery");
    const auto container = Tarnex::Paths::dataContainerFile();
    container.getParentDirectory().createDirectory();

    if (! juce::File (TARNEX_DATA_CONTAINER).copyFileTo (container))
        std::cout << "Tarnex's images are not built: the editor draws without them\n";

    auto failures = 0;
    {
        Tarnex::TarnexAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        gallery::pumpMessages (50);
        failures += save (*editor, folder.getChildFile ("tarnex-editor.png")) ? 0 : 1;

        processor.getProcessorData().setProperty ("isExtended", false, nullptr);
        gallery::pumpMessages (50);
        failures += save (*editor, folder.getChildFile ("tarnex-editor-collapsed.png")) ? 0 : 1;

        // The collapsed page left this false.
        processor.getProcessorData().setProperty ("isExtended", true, nullptr);
        processor.getProcessorData().setProperty ("isSequencerVisible", true, nullptr);
        gallery::pumpMessages (50);
        failures += save (*editor, folder.getChildFile ("tarnex-editor-sequencer.png")) ? 0 : 1;

        // JUCE expects this call before an editor is destroyed. The editor, declared after the
        // processor, then goes first.
        processor.editorBeingDeleted (editor.get());
    }
    return failures;
}
