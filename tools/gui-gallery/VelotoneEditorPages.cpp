#include "VelotoneEditorPages.h"
#include "GallerySupport.h"

#include "velotone-library/FactoryLibrary.h"
#include "velotone/editor/EditorSize.h"
#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/LibraryFolder.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include <iostream>

namespace
{
/** A data folder of its own for as long as the pages are drawn: the factory library made
    from the SoundFont, and the built images when asked for. */
class VelotoneDataRoot
{
public:
    explicit VelotoneDataRoot (bool withImages)
    {
        try
        {
            const velotone::tools::SoundFont soundFont (juce::File (VELOTONE_SOUNDFONT));
            velotone::tools::LibraryWriter writer;
            velotone::tools::buildFactoryLibrary (soundFont, writer);
            libraryInstalled = writer.writeTo (velotone::getLibraryFolder().getChildFile ("Library.cpt3")).wasOk();
        }
        catch (const std::exception& e)
        {
            std::cerr << "velotone pages: no factory library: " << e.what() << "\n";
        }

        if (withImages)
        {
            const auto target = VelotoneProLEAudioProcessorEditor::getImagesContainerPath();
            target.getParentDirectory().createDirectory();
            imagesInstalled = juce::File (VELOTONE_DATA_CONTAINER).copyFileTo (target);
        }
    }

    bool libraryInstalled = false;
    bool imagesInstalled = false;

private:
    gallery::TemporaryDataRoot root { "velotone-gallery" }; // made before the constructor's body runs
};

int renderPage (const juce::File& file, const SaveVelotonePage& save, const std::function<void (VelotoneProLEAudioProcessor&)>& arrange,
                int width = 1152)
{
    juce::ImageCache::releaseUnusedImages(); // pictures are cached by the path they were extracted to
    VelotoneProLEAudioProcessor processor;
    arrange (processor);

    VelotoneProLEAudioProcessorEditor editor (processor);
    editor.setSize (width, velotone::editorSize::heightForWidth (width)); // 1152: the default for a 1920-pixel screen
    gallery::pumpMessages (200);
    const auto saved = save (editor, file);
    processor.editorBeingDeleted (&editor);
    return saved ? 0 : 1;
}
} // namespace

int renderVelotoneEditorPages (const juce::File& folder, const SaveVelotonePage& save)
{
    int failures = 0;

    {
        const VelotoneDataRoot dataRoot (true);

        if (! dataRoot.imagesInstalled || ! dataRoot.libraryInstalled)
            std::cerr << "velotone pages: images or library missing; the page will show it\n";

        const auto twoLayers = [] (VelotoneProLEAudioProcessor& processor)
        {
            if (! processor.loadPatch ("Piano & Strings", "Library"))
                std::cerr << "velotone pages: the two-layer patch did not load\n";

            // Pressed keys and a reversed layer, so both states show.
            processor.parameters.getParameter ("LayerBSampleReverse")->setValueNotifyingHost (1.0f);
            processor.keyboardState.noteOn (1, 60, 1.0f);
            processor.keyboardState.noteOn (1, 64, 1.0f);
        };

        failures += renderPage (folder.getChildFile ("velotone-editor.png"), save, twoLayers);
        // The smallest and the largest the limits allow on a 1920 x 1080 screen.
        failures += renderPage (folder.getChildFile ("velotone-editor-smallest.png"), save, twoLayers, velotone::editorSize::minimumWidth);
        failures += renderPage (folder.getChildFile ("velotone-editor-largest.png"), save, twoLayers, 1862);
    }

    {
        const VelotoneDataRoot dataRoot (false);
        failures += renderPage (folder.getChildFile ("velotone-support.png"), save, [] (VelotoneProLEAudioProcessor&) {});
    }

    return failures;
}
