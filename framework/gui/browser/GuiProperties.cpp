/*
 * Builds the tree of browser state that holds until the user changes something; the null undo
 * manager keeps these writes out of any undo history.
 */
#include "gui/browser/GuiProperties.h"

#include "upb/Identifiers.h"

namespace korvane::upb
{

juce::ValueTree createDefaultGuiProperties()
{
    juce::ValueTree tree ("GUIProperties");
    tree.setProperty (ids::addCollectionVisible, false, nullptr);
    tree.setProperty (ids::saveMenuVisible, false, nullptr);
    tree.setProperty (ids::searchBarText, juce::String(), nullptr);
    tree.setProperty (ids::showProgChange, false, nullptr);

    // List states are arrays of row numbers: eight lists start on row 0, the patch list on -1,
    // which is no row.
    const juce::Array<juce::var> allRow { 0 }, noRow { -1 };

    for (const auto& key : { ids::colLBState, ids::catLBState, ids::typLBState, ids::timLBState })
        tree.setProperty (key, allRow, nullptr);

    tree.setProperty (ids::patchLBState, noRow, nullptr);

    for (const auto& key : { ids::colEditLBState, ids::catEditLBState, ids::typEditLBState, ids::timEditLBState })
        tree.setProperty (key, allRow, nullptr);

    tree.setProperty (ids::auditionModeActive, false, nullptr);
    return tree;
}

} // namespace korvane::upb
