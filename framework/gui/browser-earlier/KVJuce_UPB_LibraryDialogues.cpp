/*
 * Turns the library's lists of legacy, duplicate and invalid files into alerts and passes the
 * user's choice on through callbacks. A launcher's return value tells just whether an alert was
 * requested; the choice itself arrives as a button result, where 0 stands for "Yes". The texts
 * give the full count of files but name only the first few, through listedNames and shownName.
 */
#include "gui/browser-earlier/KVJuce_UPB_LibraryDialogues.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

juce::String KVJuce_UPB_LibraryDialogues::shownName (const juce::String& path)
{
    // lastIndexOfChar gives -1 when the character is absent, so a bare file name starts at index
    // 0.
    const auto separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto dot = path.lastIndexOfChar ('.');
    // A dot counts only behind the last separator: "a.b/Pad" gives "Pad", and
    // "C:\Bank\Pad.one.upb" gives "Pad.one". A name whose sole dot comes first, such as ".x",
    // gives an empty text.
    return path.substring (separator + 1, dot > separator ? dot : path.length());
}

juce::String KVJuce_UPB_LibraryDialogues::listedNames (const juce::StringArray& paths)
{
    juce::String names;
    int listed = 0;

    for (const auto& path : paths)
    {
        // Tested before appending, so exactly eleven paths end in ", " and a twelfth adds the
        // "..." instead of its name.
        if (listed == maxListedNames)
            return names + "...";

        names << shownName (path) << ", ";
        ++listed;
    }

    return names;
}

bool KVJuce_UPB_LibraryDialogues::launchLegacyPatchesDialogue (KVJuce_UPB_AlertManager& alertManager, const KVJuce_UPB_MDL_Manager& library,
                                                               std::function<void()> convert)
{
    if (library.legacyFiles.isEmpty())
        return false;

    alertManager.createAndShowAlert (
        [convert = std::move (convert)] (int result)
        {
            // Calling an empty std::function throws, so a missing convert makes "Yes" do nothing.
            if (result == 0 && convert)
                convert();
        },
        "WARNING",
        juce::String (library.legacyFiles.size())
            + " legacy patches/banks detected.\n Would you like to convert them to be compatible with this instrument?\n"
              "(These will be saved into your default save location).",
        "Yes", "No", {}, false, false);

    return true;
}

bool KVJuce_UPB_LibraryDialogues::launchInvalidPatchesDialogue (KVJuce_UPB_AlertManager& alertManager, KVJuce_UPB_MDL_Manager& library,
                                                                std::function<void (InvalidPatchAnswer)> answer)
{
    const auto& duplicates = library.duplicateFiles;
    const auto& invalid = library.invalidFiles;

    // A notice with one button: there is nothing to decide, so its callback is empty.
    if (! duplicates.isEmpty())
        alertManager.createAndShowAlert ([] (int) {}, "WARNING",
                                         juce::String (duplicates.size())
                                             + " duplicate patch(es) detected.\nOnly one version of these patches will be available.\n\n"
                                             + listedNames (duplicates),
                                         "OK", {}, {}, false, false);

    if (! invalid.isEmpty())
    {
        // Filling in the default here lets the alert's callback call answer unchecked. The library
        // is held by reference and must still exist when the user answers.
        if (! answer)
            answer = [&library] (InvalidPatchAnswer a) { library.trashInvalidPatches (a); };

        // Only a "Yes" moves files; closing the question any other way keeps them.
        alertManager.createAndShowAlert (
            [answer = std::move (answer)] (int result)
            { answer (result == 0 ? InvalidPatchAnswer::moveToTrash : InvalidPatchAnswer::keep); },
            "WARNING",
            juce::String (invalid.size()) + " invalid patch(es) detected.\nWould you like to move these files to trash?\n\n"
                + listedNames (invalid),
            "Yes", "No", {}, false, false);
    }

    return ! duplicates.isEmpty() || ! invalid.isEmpty();
}

} // namespace tarnex_forms
} // namespace korvane::gui
