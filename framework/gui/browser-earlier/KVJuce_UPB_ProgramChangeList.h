#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KVJuce_UniversalPatchManager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;
class KVJuce_UPB_PatchList;

/** The 128 program-change slots of the browser properties ("ProgChangeSlots"), one row each.
    Patch rows dropped on a row fill slots from there ("ProgramChange" one, "ProgramChangeMulti"
    the patch list's marked patches), a slot row dropped on another moves its patch
    ("Reorder"), and a row's popup clears it. A drop onto assigned slots asks first while the
    overwrite warning is on ("ProgChangeOverwriteState").

    What a drop carries is copied when it lands, so an answer that arrives later assigns what
    was dropped even when the dragged row has been reused or deleted meanwhile. The slots tree
    is the one the program-change receiver reads; every edit here reaches it at once.
    Message thread only. */
class KVJuce_UPB_ProgramChangeList : public juce::ListBox,
                                     public juce::ListBoxModel,
                                     public juce::AsyncUpdater
{
public:
    using SourceDetails = juce::DragAndDropTarget::SourceDetails;

    KVJuce_UPB_ProgramChangeList (KVJuce_UPB_AlertManager& alertManager, KVJuce_UniversalPatchManager& patchManager);
    ~KVJuce_UPB_ProgramChangeList() override;

    /** One patch row ("ProgramChange") dropped on a slot. */
    void assignToSlot (const SourceDetails& details, int slot);

    /** The patch list's marked patches ("ProgramChangeMulti") from a slot on; those beyond the
        last slot are left out. The marks are cleared afterwards. */
    void assignToMultipleSlots (const SourceDetails& details, int firstSlot);

    /** A slot row ("Reorder") dropped on another: the target takes its patch and it is freed. */
    void reorderSlots (const SourceDetails& details, int targetSlot);

    bool isSlotAssigned (int slot) const;

    /** Puts a free slot of the same name back at the same place. */
    void clearSlot (int slot);
    void clearAllSlots();

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existing) override;
    void resized() override;
    void handleAsyncUpdate() override;

    std::shared_ptr<juce::ValueTree> browserProperties;
    juce::ValueTree slots;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UniversalPatchManager& patchManager;
    juce::AffineTransform editorTransform;
    int pendingSlot = -1;
    SourceDetails pendingDrag { {}, nullptr, {} };

private:
    /** A copy of what a drop carried: the patches (type = name, "path") in slot order, the
        list to clear the marks of, and for a move the slot it came from. */
    struct Drop
    {
        juce::ValueTree patches;
        juce::Component::SafePointer<KVJuce_UPB_PatchList> markedList;
        int sourceSlot = -1;
    };

    void remember (const SourceDetails& details, int slot);
    bool warnsBeforeOverwrite() const;

    /** Runs apply at once, or after the overwrite question when it must be asked. */
    void confirmOverwrite (bool overwrites, const juce::String& message, const juce::String& confirm,
                           const juce::String& confirmAndHide, std::function<void (KVJuce_UPB_ProgramChangeList&)> apply);

    void assignPatches (const Drop& drop, int firstSlot);
    void moveSlot (int sourceSlot, int targetSlot);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ProgramChangeList)
};

} // namespace tarnex_forms
} // namespace korvane::gui
