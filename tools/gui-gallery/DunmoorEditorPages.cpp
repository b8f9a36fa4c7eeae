#include "DunmoorEditorPages.h"

#include "core/platform/ShellFolders.h"
#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"

#include <cstdlib>
#include <iostream>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void pumpMessages (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (2);
    }
}

/** A temporary data folder holding the built container and the factory patches, so the pages
    show what an installed instrument shows and nothing touches the real settings. */
class GalleryDataRoot
{
public:
    GalleryDataRoot()
    {
        folder.createDirectory();
        setenv (korvane::ShellFolders::rootVariable, folder.getFullPathName().toRawUTF8(), 1);

        const auto product = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Dunmoor", true);
        installed = juce::File (DUNMOOR_DATA_CONTAINER).copyFileTo (product.getChildFile ("data.cpt5"));
        product.getChildFile ("Patches").createDirectory();

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (DUNMOOR_FACTORY_SOURCE), false, "*.xml"))
            entry.getFile().copyFileTo (product.getChildFile ("Patches").getChildFile (entry.getFile().getFileName()));
    }

    ~GalleryDataRoot()
    {
        unsetenv (korvane::ShellFolders::rootVariable);
        folder.deleteRecursively();
    }

    bool installed = false;

private:
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("dunmoor-gallery", "") };
};

int renderView (DunmoorAudioProcessor& processor, bool extended, const juce::File& file, const SavePage& save)
{
    processor.userSettings.setProperty (Dunmoor::SettingsIds::extendedMode, extended, nullptr);
    processor.userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, 0.5, nullptr);

    DunmoorAudioProcessorEditor editor (processor);

    // A small screen limits the window; the pages show the default size whatever the screen.
    const auto height = extended ? 698 : 586;
    if (editor.getWidth() != 1300 || editor.getHeight() != height)
        editor.setSize (1300, height);

    pumpMessages (200);
    return save (editor, file) ? 0 : 1;
}
} // namespace

int renderDunmoorEditorPages (const juce::File& folder, const SavePage& save)
{
    GalleryDataRoot dataRoot;

    if (! dataRoot.installed)
        std::cerr << "dunmoor pages: no data container at " << DUNMOOR_DATA_CONTAINER << ", images will be missing\n";

    int failures = 0;
    {
        DunmoorAudioProcessor processor;
        pumpMessages (200);
        failures += renderView (processor, true, folder.getChildFile ("dunmoor-editor.png"), save);
        failures += renderView (processor, false, folder.getChildFile ("dunmoor-editor-normal.png"), save);
    }
    return failures;
}
