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
class VelotoneDataRoot : private gallery::ScopedDataFolder
{
public:
    explicit VelotoneDataRoot (bool withImages) : gallery::ScopedDataFolder ("velotone-gallery")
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
};

/** The patch menu as it opens under the selector: the editor's picture with the menu's first
    items drawn over it by the selector's own look, the current patch ticked and the one under
    the mouse highlighted. */
juce::Image withPatchMenu (VelotoneProLEAudioProcessorEditor& editor)
{
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    auto& box = *editor.getPatchBox();
    auto& look = dynamic_cast<ComboBoxLookAndFeel&> (box.getLookAndFeel());
    juce::Graphics g (picture);

    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next() && items.size() < 12;)
        if (! it.getItem().isSeparator)
            items.add (it.getItem().text);

    int width = box.getWidth(), itemHeight = 0, ignored = 0;
    for (const auto& item : items)
    {
        int w = 0;
        look.getIdealPopupMenuItemSize (item, false, 25, w, itemHeight);
        width = juce::jmax (width, w);
    }
    look.getIdealPopupMenuItemSize (items[0], false, 25, ignored, itemHeight);

    const auto height = itemHeight * items.size() + 8;
    juce::Graphics::ScopedSaveState save (g);
    g.setOrigin (box.getBounds().getBottomLeft());
    g.reduceClipRegion (0, 0, width, height);
    look.drawPopupMenuBackground (g, width, height);

    for (int i = 0; i < items.size(); ++i)
        look.drawPopupMenuItem (g, { 0, 4 + i * itemHeight, width, itemHeight }, false, true, i == 3, items[i] == box.getText(), false,
                                items[i], {}, nullptr, nullptr);

    return picture;
}

int renderPage (const juce::File& file, const SaveVelotonePage& save, const std::function<void (VelotoneProLEAudioProcessor&)>& arrange,
                int width = 1152, bool withMenu = false)
{
    juce::ImageCache::releaseUnusedImages(); // pictures are cached by the path they were extracted to
    VelotoneProLEAudioProcessor processor;
    arrange (processor);

    VelotoneProLEAudioProcessorEditor editor (processor);
    editor.setSize (width, velotone::editorSize::heightForWidth (width)); // 1152: the default for a 1920-pixel screen
    gallery::pumpMessages (200);
    auto saved = save (editor, file);

    if (withMenu && editor.getPatchBox() != nullptr)
    {
        juce::ImageComponent menu;
        menu.setImage (withPatchMenu (editor));
        menu.setSize (editor.getWidth(), editor.getHeight());
        saved = save (menu, file.getSiblingFile (file.getFileNameWithoutExtension() + "-menu.png")) && saved;
    }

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

        failures += renderPage (folder.getChildFile ("velotone-editor.png"), save, twoLayers, 1152, true);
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
