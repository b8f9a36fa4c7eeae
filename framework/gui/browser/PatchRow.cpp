/*
 * Lays the heart, the badge and the menu button over one row of the patch list and turns presses
 * and drags on the row into marks and a drag to the slots. The row keeps just its index and asks
 * the owning list for the entry and the marks when it needs them, so updateForRow has to run
 * whenever the component is given another row. A press updates the marks before a drag tests them,
 * and the drag's description decides which targets accept it.
 */
#include "gui/browser/PatchRow.h"

#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/PatchList.h"
#include "gui/browser/RowButtons.h"
#include "upb/Identifiers.h"

namespace korvane::upb
{

PatchRow::PatchRow (PatchList& list)
    : favouriteButton (icons::heartOutline, icons::size (icons::heartOutline), juce::Colours::white,
                       icons::heart, icons::size (icons::heart), juce::Colour (0xff808080).brighter (0.9f)),
      alphaBadge (icons::alpha, icons::size (icons::alpha), juce::Colours::white),
      menuButton (icons::menu, icons::size (icons::menu), juce::Colours::white),
      owner (list)
{
    for (auto* button : { &favouriteButton, &alphaBadge, &menuButton })
        button->setButtonStyle (juce::DrawableButton::ImageFitted);

    favouriteButton.setName ("favourite");
    favouriteButton.setTooltip ("Favourite");
    // The row is read when the click comes, so a reused component acts on the row it shows now.
    favouriteButton.onClick = [this] { owner.setFavourite (row, favouriteButton.getToggleState()); };
    menuButton.setName ("menu");
    menuButton.onClick = [this] { owner.showPopup(); };
    alphaBadge.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (alphaBadge);
    // Added hidden; updateForRow shows it once the row is the selected one.
    addChildComponent (menuButton);
    addAndMakeVisible (favouriteButton);
}

void PatchRow::updateForRow (int newRow)
{
    row = newRow;
    const auto entry = owner.getRow (row);
    const auto marking = owner.isProgramChangeMode();
    // The second argument stays true so that the buttons take clicks even while the row itself
    // lets them through to the list.
    setInterceptsMouseClicks (marking, true);

    // White icons on every row: the selection here is a dark fill.
    const auto selected = ! marking && row == owner.getListBox().getSelectedRow();
    menuButton.setVisible (selected);
    // Silent, so that showing a stored flag is not taken for a click on the heart.
    favouriteButton.setToggleState ((bool) entry[ids::favourite], juce::dontSendNotification);
    alphaBadge.setVisible (entry.hasProperty (ids::alpha) && entry[ids::alpha].toString().isNotEmpty());
    resized();
    repaint();
}

juce::String PatchRow::getDragLabel() const
{
    const auto name = owner.getRow (row)[ids::name].toString();
    const auto marked = owner.countMarkedForDrag();
    // With three rows marked the label reads as the name followed by " + 2 more".
    return marked > 1 ? name + " + " + juce::String (marked - 1) + " more" : name;
}

void PatchRow::paint (juce::Graphics& g)
{
    if (owner.isProgramChangeMode() && owner.isMarkedForDrag (row))
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (getLocalBounds().reduced (3).toFloat(), 8.0f, 2.0f);
    }
}

void PatchRow::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    // At a width of 420 the margin is 16 and a slot 31, so the heart starts at x 342 and the badge
    // at 311.
    const rowButtons::Slots slots (w, h);
    menuButton.setBounds (slots.menuButton());
    favouriteButton.setBounds (slots.slotAt (1));
    alphaBadge.setBounds (slots.slotAt (2));
}

void PatchRow::mouseDown (const juce::MouseEvent& e)
{
    owner.markForDrag (row, e.mods);
}

void PatchRow::mouseDrag (const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Drag events keep coming while the button is held, so a running drag is not started again. A
    // Ctrl-click that took the row's mark away starts none either.
    if (container == nullptr || container->isDragAndDropActive() || ! owner.isMarkedForDrag (row))
        return;

    const auto multi = owner.countMarkedForDrag() > 1;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont ((float) image.getHeight() * 0.8f);
        g.drawText (getDragLabel(), image.getBounds(), juce::Justification::centredLeft, true);
    }
    // The scale of 2 below halves the size shown: a row 300 wide gives a 270-pixel image drawn 135
    // wide.
    image = image.rescaled (juce::jmax (1, image.getWidth() * 9 / 10), juce::jmax (1, image.getHeight() * 9 / 10));
    container->startDragging (multi ? "ProgramChangeMulti" : "ProgramChange", this, juce::ScaledImage (image, 2.0), false);
}

} // namespace korvane::upb
