/*
 * Shows the slots kept in the browser properties as list rows and changes them by drag and drop or
 * a menu. A patch drop and a slot move both become a PendingDrop, which confirmOrCarryOut runs at
 * once or leaves in the alert's callback until a button is pressed; carryOut then writes the slot
 * tree. Slots are addressed by position, so replacing one must keep its index. The list does not
 * listen to the tree, so the code that changes it ends in refresh.
 */
#include "gui/browser/ProgramChangeList.h"

#include "gui/alerts/AlertManager.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/PatchList.h"
#include "gui/browser/RowComponents.h"
#include "upb/Identifiers.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    // This text is the mark of an unassigned slot: isSlotAssigned compares with it, so it must
    // stay equal to what stored slots hold.
    const juce::String emptySlot { "Empty" };
    const juce::String reorder { "Reorder" };
    // These two must equal the descriptions PatchRow::mouseDrag starts its drags with, or the
    // slots ignore the drop.
    const juce::String programChange { "ProgramChange" };
    const juce::String programChangeMulti { "ProgramChangeMulti" };
} // namespace

/** One slot's row: a drop target for patches and slots, a drag source for an assigned slot,
    "Clear" on a right-click. */
class ProgramChange_List::RowComponent : public juce::Component,
                                         public juce::DragAndDropTarget
{
public:
    explicit RowComponent (ProgramChange_List& list) : owner (list) {}

    // Set by refreshComponentForRow; -1 until then.
    int row = -1;

    void paint (juce::Graphics& g) override
    {
        if (dragHover)
        {
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillRect (getLocalBounds());
        }
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // The component covers the row and takes the click itself, so the list box has to be told
        // to select.
        owner.selectRow (row);

        if (! (e.mods.isPopupMenu() || e.mods.isCtrlDown()))
            return;

        // The hover fill also marks the row the menu belongs to. The menu's callback removes it,
        // whether an item was chosen or the menu was dismissed.
        dragHover = true;
        repaint();
        juce::PopupMenu menu;
        // The menu is answered later, when this component may be gone or show another row, so the
        // row number is copied and the list held weakly.
        menu.addItem ("Clear", [list = juce::WeakReference<ProgramChange_List> (&owner), r = row]
        {
            if (list != nullptr)
                list->clearSlot (r);
        });
        juce::Component::SafePointer<RowComponent> safe (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe] (int)
        {
            if (safe != nullptr)
            {
                safe->dragHover = false;
                safe->repaint();
            }
        });
    }

    void mouseDrag (const juce::MouseEvent&) override
    {
        auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

        // An empty slot has nothing to move, and a drag already running is not started again.
        if (! owner.isSlotAssigned (row) || container == nullptr || container->isDragAndDropActive())
            return;

        juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont ((float) image.getHeight() * 0.8f);
            g.drawText (owner.getSlot (row)[ids::assignedPatch].toString(), image.getBounds(), juce::Justification::centredLeft, true);
        }
        image = image.rescaled (juce::jmax (1, image.getWidth() * 9 / 10), juce::jmax (1, image.getHeight() * 9 / 10));
        container->startDragging (reorder, this, juce::ScaledImage (image, 2.0), false);
    }

    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        const auto description = details.description.toString();
        return description == programChange || description == programChangeMulti || description == reorder;
    }

    void itemDragEnter (const SourceDetails&) override { dragHover = true; repaint(); }
    void itemDragExit (const SourceDetails&) override  { dragHover = false; repaint(); }

    void itemDropped (const SourceDetails& details) override
    {
        dragHover = false;
        repaint();

        // What was dropped is copied now: the source may be gone before a question is answered.
        if (details.description.toString() == reorder)
        {
            // A source component deleted during the drag gives null here, and the drop then does
            // nothing.
            if (auto* source = dynamic_cast<RowComponent*> (details.sourceComponent.get()))
                owner.moveSlot (source->row, row);
            return;
        }

        // A drag begun by a PatchRow has that row as its source, so the list is looked for among
        // its parents as well.
        auto* list = details.sourceComponent == nullptr ? nullptr
                   : dynamic_cast<PatchList*> (details.sourceComponent.get()) != nullptr
                         ? dynamic_cast<PatchList*> (details.sourceComponent.get())
                         : details.sourceComponent->findParentComponentOfClass<PatchList>();

        if (list == nullptr)
            return;

        std::vector<DroppedPatch> patches;
        for (const auto& entry : list->getDraggedEntries())
            patches.push_back ({ entry[ids::name].toString(), entry[ids::path].toString() });

        // Cleared after the entries are read, because getDraggedEntries goes by the marks. They
        // stay cleared even if the question is answered with "Cancel".
        list->clearDragMarks();
        owner.assignPatches (std::move (patches), row);
    }

private:
    ProgramChange_List& owner;
    bool dragHover = false;
};

// The initialiser of slots reads browserProperties, which must therefore stay declared before it.
// slots shares the node in that tree, so edits here show there; without such a child it is invalid
// and the list has no rows.
ProgramChange_List::ProgramChange_List (gui::AlertManager& alerts, PatchManager& patchManager)
    : browserProperties (patchManager.getBrowserProperties()),
      slots (browserProperties->getChildWithName (ids::progChangeSlots)),
      alertManager (alerts)
{
    setName ("ProgramChangeList");
    setModel (this);
}

ProgramChange_List::~ProgramChange_List()
{
    // The ListBoxModel base is destroyed before the ListBox base, so the list box must let go of
    // it first.
    setModel (nullptr);
}

// A row past the last slot gives an invalid tree and counts as unassigned, so assignPatches can
// test its whole range without a bounds check.
bool ProgramChange_List::isSlotAssigned (int row) const
{
    const auto slot = slots.getChild (row);
    return slot.isValid() && slot[ids::assignedPatch].toString() != emptySlot;
}

void ProgramChange_List::clearSlot (int row)
{
    if (! slots.getChild (row).isValid())
        return;

    // A fresh node drops whatever else the old one held. Its type is built from the position, so
    // row 4 becomes "Slot5", and inserting at the same index leaves the other slots where they
    // were.
    slots.removeChild (row, nullptr);
    juce::ValueTree slot ("Slot" + juce::String (row + 1));
    slot.setProperty (ids::assignedPatch, emptySlot, nullptr);
    slot.setProperty (ids::path, juce::String(), nullptr);
    slots.addChild (slot, row, nullptr);
    refresh();
}

void ProgramChange_List::assignPatches (std::vector<DroppedPatch> patches, int row)
{
    if (! slots.getChild (row).isValid() || patches.empty())
        return;

    bool overwrites = false;
    // Three patches dropped on row 5 test rows 5, 6 and 7; one assigned slot among them is enough
    // to ask.
    for (int j = 0; j < static_cast<int> (patches.size()); ++j)
        overwrites = overwrites || isSlotAssigned (row + j);

    confirmOrCarryOut ({ std::move (patches), -1, row }, overwrites);
}

void ProgramChange_List::moveSlot (int fromRow, int toRow)
{
    if (! slots.getChild (toRow).isValid() || ! slots.getChild (fromRow).isValid())
        return;

    confirmOrCarryOut ({ {}, fromRow, toRow }, isSlotAssigned (toRow));
}

bool ProgramChange_List::asksBeforeOverwriting() const
{
    // Without a stored state the value is void and reads as false, so drops go through unasked.
    return (bool) browserProperties->getChildWithName (ids::progChangeOverwriteState)["state"];
}

void ProgramChange_List::confirmOrCarryOut (PendingDrop drop, bool overwrites)
{
    if (! overwrites || ! asksBeforeOverwriting())
    {
        carryOut (drop);
        return;
    }

    juce::WeakReference<ProgramChange_List> self (this);
    alertManager.showAlertWithButtons ("WARNING", overwriteQuestion, [self, drop] (gui::AlertWithButtons&, juce::TextButton* button)
    {
        if (self == nullptr || button == nullptr)
            return;

        // The answer is told by the button's text, so the strings compared here must match the
        // list passed at the end of the call.
        const auto answer = button->getButtonText();

        // Clears the flag asksBeforeOverwriting reads, so later drops are not questioned; this
        // drop is still carried out below.
        if (answer == "OK & Hide")
            self->browserProperties->getChildWithName (ids::progChangeOverwriteState).setProperty ("state", false, nullptr);

        if (answer == "OK" || answer == "OK & Hide")
            self->carryOut (drop);
    }, { "OK", "OK & Hide", "Cancel" });
}

void ProgramChange_List::carryOut (const PendingDrop& drop)
{
    // No patches means a move; assignPatches turns an empty list away, so the two cannot be mixed
    // up.
    if (drop.patches.empty())
    {
        // Going on would copy the slot onto itself and then clear it.
        if (drop.fromRow == drop.row)
            return;

        // Only properties are copied, so the target keeps its type, which is drawn as the slot's
        // label. The copy must come before the source is cleared.
        slots.getChild (drop.row).copyPropertiesFrom (slots.getChild (drop.fromRow), nullptr);
        clearSlot (drop.fromRow);
        return;
    }

    for (int j = 0; j < static_cast<int> (drop.patches.size()); ++j)
    {
        auto slot = slots.getChild (drop.row + j);

        // Of four patches dropped on the last slot but one, two are stored.
        if (! slot.isValid())
            break;

        slot.setProperty (ids::assignedPatch, drop.patches[(size_t) j].name, nullptr);
        slot.setProperty (ids::path, drop.patches[(size_t) j].path, nullptr);
    }

    refresh();
}

void ProgramChange_List::refresh()
{
    if (lookAndFeel != nullptr)
        setRowHeight (lookAndFeel->getRowHeight());

    updateContent();
    repaint();
}

void ProgramChange_List::applyLookAndFeel()
{
    getViewport()->setSingleStepSizes (20, 20);
    refresh();
}

void ProgramChange_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto slot = slots.getChild (row);

    if (lookAndFeel != nullptr && slot.isValid())
        lookAndFeel->drawNameValueRow (row % 2 == 1, g, width, height, slot[ids::assignedPatch].toString(),
                                       slot.getType().toString(), isSelected);
}

juce::Component* ProgramChange_List::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // existing passes to the helper, which deletes it when it is not returned, so it must not be
    // used after this call.
    auto* component = reuseRowComponent<RowComponent> (juce::isPositiveAndBelow (row, slots.getNumChildren()), existing, *this);

    // A reused component may have served another row, so the index is written each time.
    if (component != nullptr)
        component->row = row;

    return component;
}

} // namespace korvane::upb
