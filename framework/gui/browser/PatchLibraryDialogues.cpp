/*
 * Runs the library's long jobs behind a progress alert and asks the questions their results raise.
 * A refresh rebuilds the library in the alert's worker; the completion callback then resets the
 * filters, notifies the owner and only after that reads the lists of legacy, duplicate and invalid
 * files. Legacy files are asked about first. Converting them ends in the same completion steps, so
 * duplicates and invalid files are reported once the conversion has finished.
 */
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithThread.h"
#include "gui/browser/PatchLibrary.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    constexpr int maxListedNames = 11;

    /** The file name without its extension; a name with no dot after its folder stays whole. */
    juce::String shownName (const juce::String& path)
    {
        // Both separators are searched for, whatever the platform. Without one the result is -1,
        // so slash + 1 is 0 and the name starts at the first character.
        const auto slash = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        const auto dot = path.lastIndexOfChar ('.');

        // The dot must follow at least one character of the name. In "a.b/Pad" the dot (1) lies
        // before the slash (3), so "Pad" is returned; in "/x/.xml" the dot (3) is not beyond slash
        // + 1 (3), so ".xml" stays whole.
        if (dot > slash + 1)
            return path.substring (slash + 1, dot);

        return path.substring (slash + 1);
    }
} // namespace

juce::String PatchLibrary::listedNames (const std::vector<juce::String>& paths)
{
    juce::String names;
    int written = 0;

    for (const auto& path : paths)
    {
        // Tested before appending, so eleven paths are listed in full and the dots appear only
        // when a twelfth exists. A shorter list keeps its trailing comma and space.
        if (written == maxListedNames)
            return names + "...";

        names << shownName (path) << ", ";
        ++written;
    }

    return names;
}

void PatchLibrary::refreshFromPatchFiles()
{
    auto& manager = patchManager;

    gui::showAlertWithThread (alertManager, "REFRESHING...",
        [&manager] (gui::AlertWithThread& alert) { manager.rebuildLibrary (&alert.getWorker()); },
        [this]
        {
            libraryRebuilt();

            // True means the legacy question is open, and its Yes branch shows the other warnings
            // itself. Showing them here as well would raise them before the conversion.
            if (! launchLegacyPatchesDialogue())
                launchInvalidPatchesDialogue();
        });
}

void PatchLibrary::libraryRebuilt()
{
    // Filling the Collection column selects its "ALL", which refills every column to its right.
    resetFilters();

    if (onLibraryRefreshed != nullptr)
        onLibraryRefreshed();
}

bool PatchLibrary::launchLegacyPatchesDialogue()
{
    if (library.legacyFiles.empty())
        return false;

    const auto message = juce::String ((int) library.legacyFiles.size())
                         + " legacy patches/banks detected.\n Would you like to convert them to be compatible with this instrument?\n"
                           "(These will be saved into your default save location).";

    alertManager.showAlertWithButtons ("WARNING", message, [this] (auto&, juce::TextButton* button)
    {
        if (button == nullptr || button->getButtonText() != "Yes")
            return;

        // The folder is settled before the work starts and captured by value, so the work callback
        // needs nothing from this object but the manager.
        const auto folder = getSaveFolder != nullptr ? getSaveFolder() : patchManager.getUserDirectory().getFullPathName();
        auto& manager = patchManager;

        gui::showAlertWithThread (alertManager, "CONVERTING...",
            [&manager, folder] (gui::AlertWithThread& alert) { manager.convertLegacyPatches (&alert.getWorker(), folder); },
            [this]
            {
                libraryRebuilt();
                launchInvalidPatchesDialogue();
            });
    }, { "Yes", "No" });

    return true;
}

bool PatchLibrary::launchInvalidPatchesDialogue()
{
    // The answer arrives after this method has returned, when a rebuild may have changed the
    // library's lists. Working from copies means that Yes applies to the very files the message
    // counted.
    const auto duplicates = library.duplicateFiles;
    const auto invalid = library.invalidFiles;

    if (! duplicates.empty())
        alertManager.showAlertWithButtons ("WARNING",
            juce::String ((int) duplicates.size())
                + " patch(es) with identical Name and Collection detected.\nOnly one version of these patches will be available. "
                  "Consider renaming the patches or saving them into unique collections.\n\n"
                + listedNames (duplicates),
            {}, { "Close" });

    if (! invalid.empty())
        alertManager.showAlertWithButtons ("WARNING",
            juce::String ((int) invalid.size()) + " invalid patch(es) detected.\nWould you like to move these files to trash?\n\n"
                + listedNames (invalid),
            [invalid] (auto&, juce::TextButton* button)
            {
                if (button == nullptr || button->getButtonText() != "Yes")
                    return;

                // One after the other; a file that will not go stays where it is.
                for (const auto& path : invalid)
                    if (juce::File::isAbsolutePath (path))
                        juce::File (path).moveToTrash();
            },
            { "Yes", "No" });

    return ! duplicates.empty() || ! invalid.empty();
}

void PatchLibrary::showClearSlotsQuestion()
{
    alertManager.showAlertWithButtons ("WARNING", "Clear all Program Change assignments?\nThis action cannot be undone.",
        [this] (auto&, juce::TextButton* button)
        {
            if (button == nullptr || button->getButtonText() != "Clear")
                return;

            // Rows 0 to 127 match the 128 MIDI program numbers. The list is refreshed once after
            // the loop, not for each slot.
            for (int row = 0; row < 128; ++row)
                programChangeList.clearSlot (row);

            programChangeList.refresh();
        },
        { "Clear", "Cancel" });
}

} // namespace korvane::upb
