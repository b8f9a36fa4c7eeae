#include "DunmoorBrowserPages.h"
#include "GallerySupport.h"

#include "dunmoor/editor/DunmoorAudioProcessorEditor.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "upb/Identifiers.h"

#include <iostream>

namespace
{
int renderBrowser (DunmoorAudioProcessor& processor, bool showSlots, const juce::File& file, const SavePage& save,
                   bool typesWithAnd = false)
{
    processor.userSettings.setProperty (Dunmoor::SettingsIds::extendedMode, true, nullptr);
    processor.userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, 0.5, nullptr);

    if (processor.patchManager.guiProperties != nullptr)
        processor.patchManager.guiProperties->setProperty (korvane::upb::ids::showProgChange, showSlots, nullptr);

    DunmoorAudioProcessorEditor editor (processor);

    if (editor.getWidth() != 1300 || editor.getHeight() != 698)
        editor.setSize (1300, 698);

    auto& panel = editor.getPluginPanel();
    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, true, nullptr);
    gallery::pumpMessages (100);

    // One of the factory patches loaded and selected, as after a click on its row.
    auto& list = panel.getPatchBrowser().getPatchLibrary().getPatchList();
    if (list.getNumRows() > 1)
        list.loadRow (1);

    if (showSlots)
    {
        // Two of the patches assigned, as after drops from their rows.
        auto& slots = panel.getPatchBrowser().getPatchLibrary().getProgramChangeList();
        for (int row = 0; row < juce::jmin (2, list.getNumRows()); ++row)
        {
            if (slots.isSlotAssigned (row * 4))
                continue;

            const auto entry = list.getRow (row);
            slots.assignPatches ({ { entry[korvane::upb::ids::name].toString(), entry[korvane::upb::ids::path].toString() } }, row * 4);
        }
    }

    // Types combined with AND: the toggle shows it.
    auto& library = panel.getPatchBrowser().getPatchLibrary();
    if (typesWithAnd && ! library.typeAndOrButton.getToggleState())
        library.typeAndOrButton.triggerClick();

    gallery::pumpMessages (200);
    const auto failed = save (editor, file) ? 0 : 1;

    if (typesWithAnd && library.typeAndOrButton.getToggleState())
    {
        library.typeAndOrButton.triggerClick();
        gallery::pumpMessages (50);
    }

    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, false, nullptr);
    return failed;
}
/** The folder menu with an extra folder, and with its reset question over it. */
int renderDirectoryPages (DunmoorAudioProcessor& processor, const juce::File& folder, const SavePage& save)
{
    processor.userSettings.setProperty (Dunmoor::SettingsIds::scaleFactor, 0.5, nullptr);
    DunmoorAudioProcessorEditor editor (processor);

    if (editor.getWidth() != 1300 || editor.getHeight() != 698)
        editor.setSize (1300, 698);

    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, true, nullptr);
    gallery::pumpMessages (100);

    auto& browser = editor.getPluginPanel().getPatchBrowser();
    auto& folders = processor.patchManager.getDirectoryList();
    const auto foldersBefore = folders;
    const auto extra = folders[1].getParentDirectory().getChildFile ("Shared Patches");
    extra.createDirectory();
    browser.showDirectoryMenu();
    browser.getDirectoryMenu().addExtraDirectory (extra);
    browser.getDirectoryMenu().list.selectRow (2);
    gallery::pumpMessages (200);
    auto failed = save (editor, folder.getChildFile ("dunmoor-browser-directories.png")) ? 0 : 1;

    browser.getDirectoryMenu().askToReset();
    gallery::pumpMessages (200);
    failed += save (editor, folder.getChildFile ("dunmoor-browser-question.png")) ? 0 : 1;

    // Left as found: no rebuild on closing.
    browser.getAlertManager().setParentComponent (nullptr);
    folders = foldersBefore;
    browser.hideDirectoryMenu();
    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, false, nullptr);
    return failed;
}

// The save menu over the library band, filled from a selected patch.
int renderSaveMenu (DunmoorAudioProcessor& processor, const juce::File& file, const SavePage& save)
{
    DunmoorAudioProcessorEditor editor (processor);

    if (editor.getWidth() != 1300 || editor.getHeight() != 698)
        editor.setSize (1300, 698);

    auto& browser = editor.getPluginPanel().getPatchBrowser();
    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, true, nullptr);
    gallery::pumpMessages (100);

    auto& list = browser.getPatchLibrary().getPatchList();
    if (list.getNumRows() > 1)
        list.loadRow (1);

    browser.showSaveMenu();
    gallery::pumpMessages (200);
    const auto failed = save (editor, file) ? 0 : 1;
    browser.hideSaveMenu();
    processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, false, nullptr);
    return failed;
}
} // namespace

int renderDunmoorBrowserPages (const juce::File& folder, const SavePage& save)
{
    const gallery::DataRoot dataRoot (true);

    if (! dataRoot.installed)
        std::cerr << "dunmoor browser pages: no data container at " << DUNMOOR_DATA_CONTAINER << '\n';

    DunmoorAudioProcessor processor;
    gallery::pumpMessages (200);

    return renderBrowser (processor, false, folder.getChildFile ("dunmoor-browser.png"), save)
         + renderBrowser (processor, true, folder.getChildFile ("dunmoor-browser-slots.png"), save)
         + renderBrowser (processor, true, folder.getChildFile ("dunmoor-browser-library.png"), save, true)
         + renderSaveMenu (processor, folder.getChildFile ("dunmoor-browser-save.png"), save)
         + renderDirectoryPages (processor, folder, save);
}
