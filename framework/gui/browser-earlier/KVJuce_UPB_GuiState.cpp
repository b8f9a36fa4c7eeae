/*
 * Builds the browser's default GUI state and stores it in the patch manager when that has no valid
 * one, so later callers share one tree.
 */
#include "gui/browser-earlier/KVJuce_UPB_GuiState.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

juce::ValueTree KVJuce_UPB_GuiState::create()
{
    namespace ids = KVJuce_UPB_IDs;

    juce::ValueTree state (GUIProperties);
    state.setProperty (addCollectionVisible, false, nullptr);
    state.setProperty (saveMenuVisible, false, nullptr);
    state.setProperty (searchBarText, juce::String(), nullptr);
    state.setProperty (showProgChange, false, nullptr);

    // Each value is an array of row numbers: { 0 } holds one element, row 0, and is not empty.
    for (const auto* list : { &colLBState, &catLBState, &typLBState, &timLBState, &patchLBState })
        state.setProperty (*list, juce::Array<juce::var> { 0 }, nullptr);

    juce::ValueTree inputs (IVT_State);
    inputs.setProperty (ids::name, "Untitled", nullptr);
    inputs.setProperty (ids::author, juce::String(), nullptr);
    inputs.setProperty (ids::collection, "Init", nullptr);
    inputs.setProperty (ids::category, juce::String(), nullptr);

    // Slots 0 to 9 match the ten tags KVJuce_UPB_EditList::maxTags allows; a higher cap there
    // needs more slots here.
    for (int i = 0; i < 10; ++i)
    {
        inputs.setProperty (ids::numbered (ids::types, i), juce::String(), nullptr);
        inputs.setProperty (ids::numbered (ids::timbres, i), juce::String(), nullptr);
    }

    state.appendChild (inputs, nullptr);
    return state;
}

std::shared_ptr<juce::ValueTree>& KVJuce_UPB_GuiState::takeOrCreate (KVJuce_UniversalPatchManager& manager)
{
    auto& handle = manager.getGuiState();

    // The handle is a reference into the manager, so this assignment stores the new tree there.
    if (handle == nullptr || ! handle->isValid())
        handle = std::make_shared<juce::ValueTree> (create());

    return handle;
}

} // namespace tarnex_forms
} // namespace korvane::gui
