#pragma once

#include "gui/family/TarnexForms.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** The reports of a library rebuild, as the library panel shows them after its refresh and
    conversion tasks: the legacy question, the duplicate report and the invalid-file question.
    Message thread; every alert goes through the panel's alert manager. */
struct KVJuce_UPB_LibraryDialogues
{
    /** At most this many names are listed; a longer list ends in "...". */
    static constexpr int maxListedNames = 11;

    /** "name, " per path (the file name without its extension), at most maxListedNames of
        them, then "..." when there are more paths. */
    static juce::String listedNames (const juce::StringArray& paths);

    /** The file name of a path, either separator, without the part from its last dot. */
    static juce::String shownName (const juce::String& path);

    /** With legacy files found, asks whether to convert them; "Yes" calls convert. Returns
        whether it asked. */
    static bool launchLegacyPatchesDialogue (KVJuce_UPB_AlertManager& alertManager, const KVJuce_UPB_MDL_Manager& library,
                                             std::function<void()> convert);

    using InvalidPatchAnswer = KVJuce_UPB_MDL_Manager::InvalidPatchAnswer;

    /** Reports the duplicates (first), then asks whether to move the invalid files to the
        trash; the answer goes to answer, by default the library's trashInvalidPatches, which
        moves nothing unless the user said "Yes". Returns whether anything was shown. */
    static bool launchInvalidPatchesDialogue (KVJuce_UPB_AlertManager& alertManager, KVJuce_UPB_MDL_Manager& library,
                                              std::function<void (InvalidPatchAnswer)> answer = {});
};

} // namespace tarnex_forms
} // namespace korvane::gui
