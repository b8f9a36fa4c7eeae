/*
 * Turns mouse and drag events on one row into calls on the program-change list, which holds the
 * slots. The row keeps no slot data: rowNumber is read when an event arrives, so it must match the
 * row shown. The highlight is shared by the popup and the drag target; both switch it on at the
 * start and off at the end.
 */
#include "gui/browser-earlier/ProgramChangeListRowComponent.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_ProgramChangeList.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace ids = KVJuce_UPB_IDs;

ProgramChangeListRowComponent::ProgramChangeListRowComponent (KVJuce_UPB_ProgramChangeList& list) : owner (&list)
{
    initPopup();
}

ProgramChangeListRowComponent::~ProgramChangeListRowComponent()
{
    // An update still queued must not reach a destroyed row, and AsyncUpdater expects none pending
    // when it goes.
    cancelPendingUpdate();
}

// Appends to the menu without emptying it, so a second call would add a second entry.
void ProgramChangeListRowComponent::initPopup()
{
    juce::Component::SafePointer<ProgramChangeListRowComponent> self (this);

    popupMenu.addItem ("Clear", [self]
                       {
                           if (self != nullptr)
                               self->owner->clearSlot (self->rowNumber);
                       });
}

void ProgramChangeListRowComponent::paint (juce::Graphics& g)
{
    if (! isHighlighted)
        return;

    const auto* browserLook = findBrowserLookAndFeel (*this);
    const auto highlight = browserLook != nullptr ? browserLook->styleSheet->getHighlightColour() : UPB_StyleSheet().getHighlightColour();
    // Alpha 0x40 is about a quarter, which lets the list's row show through.
    g.setColour (highlight.withAlpha ((juce::uint8) 0x40));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
}

void ProgramChangeListRowComponent::setHighlighted (bool highlighted)
{
    isHighlighted = highlighted;
    repaint();
}

void ProgramChangeListRowComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! (e.mods.isPopupMenu() || e.mods.isCtrlDown()))
        return;

    juce::Component::SafePointer<ProgramChangeListRowComponent> self (this);
    setHighlighted (true);
    // The call returns at once, and its callback also runs when the menu is dismissed without a
    // choice, so the highlight is cleared either way. The safe pointer covers a row deleted while
    // the menu is open.
    popupMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int)
                             {
                                 if (self != nullptr)
                                     self->setHighlighted (false);
                             });
}

juce::Image ProgramChangeListRowComponent::createDragImage (const juce::String& patchName) const
{
    const auto width = juce::jmax (1, getWidth()), height = juce::jmax (1, getHeight());
    // The final true clears the RGB image to black, so no fill is needed.
    juce::Image image (juce::Image::RGB, width, height, true);

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (0.8f * (float) height);
        g.drawText (patchName, image.getBounds(), juce::Justification::centredLeft, true);
    }

    return image;
}

void ProgramChangeListRowComponent::mouseDrag (const juce::MouseEvent&)
{
    if (! owner->isSlotAssigned (rowNumber))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr || container->isDragAndDropActive())
        return;

    const auto image = createDragImage (owner->slots.getChild (rowNumber)[ids::assigned_patch].toString());
    const auto scaled = image.rescaled (juce::jmax (1, (int) (0.9f * (float) image.getWidth())),
                                        juce::jmax (1, (int) (0.9f * (float) image.getHeight())));
    container->startDragging (juce::var (dragDescription), this, juce::ScaledImage (scaled, 2.0), false);
}

// The text of the description alone decides; patch rows supply the first two and this class the
// last. A drag refused here does not reach the enter or drop methods.
bool ProgramChangeListRowComponent::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return description == "ProgramChange" || description == "ProgramChangeMulti" || description == "Reorder";
}

void ProgramChangeListRowComponent::itemDragEnter (const SourceDetails&)
{
    setHighlighted (true);
}

void ProgramChangeListRowComponent::itemDragExit (const SourceDetails&)
{
    setHighlighted (false);
}

void ProgramChangeListRowComponent::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();

    if (description == "ProgramChange")
        owner->assignToSlot (details, rowNumber);
    else if (description == "ProgramChangeMulti")
        owner->assignToMultipleSlots (details, rowNumber);
    else if (description == "Reorder")
        owner->reorderSlots (details, rowNumber);

    // An exit call may not follow a drop, so the highlight is cleared here too.
    setHighlighted (false);
}

void ProgramChangeListRowComponent::handleAsyncUpdate()
{
    repaint();
}

} // namespace tarnex_forms
} // namespace korvane::gui
