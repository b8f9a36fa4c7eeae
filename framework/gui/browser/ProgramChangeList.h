#pragma once

#include "gui/browser/GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

class PatchManager;

/** The 128 program-change slots of "UPB_Props": patches dropped from the patch list are
    assigned, a slot dragged onto another moves there, "Clear" empties one. Only the slot
    tree changes; the program-change processor reads it. A drop over assigned slots may ask
    first; the question keeps its own copy of what was dropped, so a list rebuilt before the
    answer changes nothing about what "OK" assigns. Message thread. */
class ProgramChange_List : public GUI_Base,
                           public juce::ListBox,
                           private juce::ListBoxModel
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    struct DroppedPatch
    {
        juce::String name, path;
    };

    ProgramChange_List (gui::AlertManager& alertManager, PatchManager& patchManager);
    ~ProgramChange_List() override;

    int getNumRows() override { return slots.getNumChildren(); }

    juce::ValueTree getSlot (int row) const { return slots.getChild (row); }
    bool isSlotAssigned (int row) const;
    void clearSlot (int row);

    /** Assigns the patches to the slots from row on; those beyond the last slot are dropped. */
    void assignPatches (std::vector<DroppedPatch> patches, int row);

    /** Moves a slot's patch onto another slot, emptying the first. */
    void moveSlot (int fromRow, int toRow);

    void refresh();
    void applyLookAndFeel() override;

    static inline const juce::String overwriteQuestion {
        "The current drag operation will overwrite pre-existing slots. Do you want to continue?\n"
        "Press OK & Hide to to not show this message again when this plugin is reopened." };

private:
    struct PendingDrop
    {
        std::vector<DroppedPatch> patches; // empty for a move
        int fromRow = -1;
        int row = -1;
    };

    class RowComponent;

    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;

    bool asksBeforeOverwriting() const;
    void confirmOrCarryOut (PendingDrop drop, bool overwrites);
    void carryOut (const PendingDrop& drop);

    std::shared_ptr<juce::ValueTree> browserProperties;
    juce::ValueTree slots;
    gui::AlertManager& alertManager;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProgramChange_List)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramChange_List)
};

} // namespace korvane::upb
