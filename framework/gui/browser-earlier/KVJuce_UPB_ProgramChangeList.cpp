/*
 * Keeps the table that assigns patches to program change slots and edits it by drag and drop. The
 * slots are children of a tree inside the browser properties, and a row number is the index of its
 * child, so edits must keep every child in its place. A drop is checked and its data captured,
 * then confirmOverwrite runs the change at once or after the user's answer; assignPatches or
 * moveSlot writes the tree and a refresh follows asynchronously.
 */
#include "gui/browser-earlier/KVJuce_UPB_ProgramChangeList.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"
#include "gui/browser-earlier/PatchListboxRowComponent.h"
#include "gui/browser-earlier/ProgramChangeListRowComponent.h"
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace ids = KVJuce_UPB_IDs;

namespace
{
constexpr int numSlots = KVJuce_UPB_BrowserProperties::numProgramChangeSlots;

// Truncates and never goes below one pixel: a font scale of 1.0 gives 35, 1.5 gives 52.
int rowHeightForFontScale() { return juce::jmax (1, (int) (fontScale * 35.0f)); }

/** The overwrite question, naming the button that turns it off. */
juce::String overwriteQuestion (const juce::String& hideButton, const juce::String& ending = ".")
{
    return "The current drag operation will overwrite pre-existing slots. Do you want to continue?\nPress "
         + hideButton + " to to not show this message again" + ending;
}
} // namespace

// The slots member refers to the same data as the browser properties, so edits here are edits
// there. If that child is missing the tree is invalid, and the drop methods return without
// changing it.
KVJuce_UPB_ProgramChangeList::KVJuce_UPB_ProgramChangeList (KVJuce_UPB_AlertManager& alerts, KVJuce_UniversalPatchManager& manager)
    : browserProperties (manager.getBrowserProperties()),
      slots (browserProperties->getChildWithName (ids::ProgChangeSlots)),
      alertManager (alerts),
      patchManager (manager)
{
    setRowHeight (rowHeightForFontScale());
    setMultipleSelectionEnabled (false);
    setModel (this);
}

KVJuce_UPB_ProgramChangeList::~KVJuce_UPB_ProgramChangeList()
{
    cancelPendingUpdate();
    setModel (nullptr);
}

// A slot is free when its patch text equals the emptySlot marker; an index without a child counts
// as not assigned.
bool KVJuce_UPB_ProgramChangeList::isSlotAssigned (int slot) const
{
    const auto child = slots.getChild (slot);
    return child.isValid() && child[ids::assigned_patch].toString() != KVJuce_UPB_BrowserProperties::emptySlot;
}

// Replaces the child with a fresh one instead of blanking its properties, so nothing else stored
// on it survives.
void KVJuce_UPB_ProgramChangeList::clearSlot (int slot)
{
    if (! slots.getChild (slot).isValid())
        return;

    slots.removeChild (slot, nullptr);

    // Slot names count from 1 while indexes count from 0: clearing index 4 creates the slot
    // numbered 5.
    juce::ValueTree freed (ids::numbered (ids::Slot, slot + 1));
    freed.setProperty (ids::assigned_patch, KVJuce_UPB_BrowserProperties::emptySlot, nullptr);
    freed.setProperty (ids::path, juce::String(), nullptr);
    // Inserted at the old index, not appended, because the later slots would otherwise stay one
    // row too high and no longer match their numbers.
    slots.addChild (freed, slot, nullptr);
    triggerAsyncUpdate();
}

void KVJuce_UPB_ProgramChangeList::clearAllSlots()
{
    // Going upwards is fine because clearSlot puts a child back at the same index before the next
    // one is touched.
    for (int slot = 0; slot < numSlots; ++slot)
        clearSlot (slot);

    triggerAsyncUpdate();
}

void KVJuce_UPB_ProgramChangeList::remember (const SourceDetails& details, int slot)
{
    pendingSlot = slot;
    pendingDrag = details;
}

// The user is asked until a false has been stored; a missing child or property counts as true.
bool KVJuce_UPB_ProgramChangeList::warnsBeforeOverwrite() const
{
    const auto overwriteState = browserProperties->getChildWithName (ids::ProgChangeOverwriteState);
    return ! overwriteState.isValid() || (bool) overwriteState.getProperty (ids::state, true);
}

// Runs the change immediately if no assigned slot is hit or the question is turned off, otherwise
// only after the user agrees. The change receives the list as an argument, so callers need not
// capture a pointer that could dangle while the alert is open.
void KVJuce_UPB_ProgramChangeList::confirmOverwrite (bool overwrites, const juce::String& message, const juce::String& confirm,
                                                     const juce::String& confirmAndHide,
                                                     std::function<void (KVJuce_UPB_ProgramChangeList&)> apply)
{
    if (! overwrites || ! warnsBeforeOverwrite())
    {
        apply (*this);
        return;
    }

    juce::Component::SafePointer<KVJuce_UPB_ProgramChangeList> self (this);

    alertManager.createAndShowAlert ([self, apply] (int answer)
                                     {
                                         // The list may be gone by the time the answer arrives.
                                         // Answer 2 drops the change, 1 stores that the question
                                         // is no longer wanted and then goes on, and other answers
                                         // just apply the change.
                                         if (self == nullptr || answer == 2)
                                             return;

                                         if (answer == 1)
                                             self->browserProperties->getOrCreateChildWithName (ids::ProgChangeOverwriteState, nullptr)
                                                 .setProperty (ids::state, false, nullptr);

                                         apply (*self);
                                     },
                                     "WARNING", message, confirm, confirmAndHide, "Cancel", false, false);
}

void KVJuce_UPB_ProgramChangeList::assignToSlot (const SourceDetails& details, int slot)
{
    remember (details, slot);

    const auto* row = dynamic_cast<PatchListboxRowComponent*> (details.sourceComponent.get());

    if (! slots.getChild (slot).isValid() || row == nullptr || ! row->entry.isValid())
        return;

    Drop drop;
    drop.patches = juce::ValueTree ("dropped");
    // The copy keeps the patch as it was at the drop: row components are reused for other rows, so
    // the entry could differ by the time the user answers. It is also needed because the original
    // may already have a parent.
    drop.patches.appendChild (row->entry.createCopy(), nullptr);

    confirmOverwrite (isSlotAssigned (slot), overwriteQuestion ("OK & Hide"), "OK", "OK & Hide",
                      [drop, slot] (KVJuce_UPB_ProgramChangeList& list) { list.assignPatches (drop, slot); });
}

void KVJuce_UPB_ProgramChangeList::assignToMultipleSlots (const SourceDetails& details, int firstSlot)
{
    remember (details, firstSlot);

    auto* row = dynamic_cast<PatchListboxRowComponent*> (details.sourceComponent.get());

    if (row == nullptr || ! slots.getChild (firstSlot).isValid())
        return;

    Drop drop;
    drop.patches = row->owner.getMultiDragTree();
    // Kept so that assignPatches can remove the marks once the patches are placed. After a cancel
    // the marks remain and the drag can be repeated.
    drop.markedList = &row->owner;

    bool overwrites = false;

    // Checks the slots the drop would fill, stopping at the end of the table: three marked patches
    // dropped on index 10 look at 10, 11 and 12. One assigned slot among them is enough to ask.
    for (int slot = firstSlot; slot < firstSlot + drop.patches.getNumChildren() && slots.getChild (slot).isValid(); ++slot)
        overwrites = overwrites || isSlotAssigned (slot);

    confirmOverwrite (overwrites, overwriteQuestion ("Overwrite and Hide"), "Overwrite", "Overwrite and Hide",
                      [drop, firstSlot] (KVJuce_UPB_ProgramChangeList& list) { list.assignPatches (drop, firstSlot); });
}

void KVJuce_UPB_ProgramChangeList::reorderSlots (const SourceDetails& details, int targetSlot)
{
    remember (details, targetSlot);

    const auto* row = dynamic_cast<ProgramChangeListRowComponent*> (details.sourceComponent.get());

    // The row number means something only in the list it came from, so rows of another list are
    // turned away.
    if (row == nullptr || row->owner != this || ! slots.getChild (targetSlot).isValid())
        return;

    // Taken as a number now, since the row component may show another slot when the answer comes.
    const auto sourceSlot = row->rowNumber;

    confirmOverwrite (isSlotAssigned (targetSlot), overwriteQuestion ("Overwrite and Hide", " when this plugin is reopened."),
                      "Overwrite", "Overwrite and Hide",
                      [sourceSlot, targetSlot] (KVJuce_UPB_ProgramChangeList& list) { list.moveSlot (sourceSlot, targetSlot); });
}

void KVJuce_UPB_ProgramChangeList::assignPatches (const Drop& drop, int firstSlot)
{
    for (int j = 0; j < drop.patches.getNumChildren(); ++j)
    {
        auto slot = slots.getChild (firstSlot + j);

        // Patches that do not fit are left out: four patches dropped with two slots left fill
        // those two.
        if (! slot.isValid())
            break;

        const auto patch = drop.patches.getChild (j);
        // The patch name is the type of the dropped tree. The slot keeps its own type, so its
        // number does not change.
        slot.setProperty (ids::assigned_patch, patch.getType().toString(), nullptr);
        slot.setProperty (ids::path, patch[ids::path].toString(), nullptr);
    }

    if (drop.markedList != nullptr)
        drop.markedList->clearMultiDrag();

    triggerAsyncUpdate();
}

// Moves rather than swaps: the target's old patch is lost and the source becomes empty. Moving
// index 2 to index 5 leaves 5 with the patch of 2, and 2 free.
void KVJuce_UPB_ProgramChangeList::moveSlot (int sourceSlot, int targetSlot)
{
    auto source = slots.getChild (sourceSlot), target = slots.getChild (targetSlot);

    // Without the test for equal indexes, a slot dropped on itself would be cleared below and lose
    // its patch.
    if (sourceSlot == targetSlot || ! source.isValid() || ! target.isValid())
        return;

    // Copies properties only, so the target keeps its type and with it its slot number.
    target.copyPropertiesFrom (source, nullptr);
    clearSlot (sourceSlot);
}

// A fixed count, independent of how many children the tree has; painting and the row components
// check for a missing slot themselves.
int KVJuce_UPB_ProgramChangeList::getNumRows()
{
    return numSlots;
}

void KVJuce_UPB_ProgramChangeList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const auto slot = slots.getChild (row);

    if (auto* browserLook = findBrowserLookAndFeel (*this); browserLook != nullptr && slot.isValid())
        browserLook->drawProgramChangeRow (row, g, width, height, slot[ids::assigned_patch].toString(),
                                           slot.getType().toString(), rowIsSelected);
}

// Either returns the existing component or deletes it, since the list box gives up ownership of
// it. A component of another kind is replaced, and for a reused one only the row number changes,
// because the texts are painted from the slot.
juce::Component* KVJuce_UPB_ProgramChangeList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row >= slots.getNumChildren())
    {
        delete existing;
        return nullptr;
    }

    auto* rowComponent = dynamic_cast<ProgramChangeListRowComponent*> (existing);

    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new ProgramChangeListRowComponent (*this);
    }

    rowComponent->rowNumber = row;
    return rowComponent;
}

void KVJuce_UPB_ProgramChangeList::resized()
{
    juce::ListBox::resized();
    // Scales the scroll bar with the list, truncated: a width of 250 gives 7 pixels.
    getViewport()->setScrollBarThickness ((int) (0.03f * (float) getWidth()));
}

// Edits only trigger this, so clearing all the slots in one go costs a single refresh. The height
// is computed again to follow the font scale.
void KVJuce_UPB_ProgramChangeList::handleAsyncUpdate()
{
    setRowHeight (rowHeightForFontScale());
    updateContent();
    updateContent();
    repaint();
}

} // namespace tarnex_forms
} // namespace korvane::gui
