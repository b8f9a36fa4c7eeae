/*
 * Presents one child of the list's items tree and turns mouse input into changes of that child.
 * Update binds the row to an item, and entry then shares its data with the list, so favourites and
 * drag marks written here are seen there at once. A press changes the marks first; the drag that
 * follows counts them through the list and decides from them what to carry. Painting reads the
 * same marks back.
 */
#include "gui/browser-earlier/PatchListboxRowComponent.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

// Decoded once and shared by every row.
juce::Image iconFromCache (const ResourceLookup& lookup, const char* name)
{
    if (! lookup)
        return {};

    const auto resource = lookup (name);
    return resource.isEmpty() ? juce::Image() : juce::ImageCache::getFromMemory (resource.data, resource.size);
}

bool isMarked (const juce::ValueTree& item) { return item[ids::multidrag]; }
} // namespace

PatchListboxRowComponent::PatchListboxRowComponent (KVJuce_UPB_PatchList& list, int row)
    : owner (list),
      favOnImage (iconFromCache (list.resources, "heart_icon_png")),
      favOffImage (iconFromCache (list.resources, "heart_outline_icon_png")),
      alphaIconImage (iconFromCache (list.resources, "alpha_icon_png"))
{
    addAndMakeVisible (favButton);
    favButton.setBufferedToImage (true);
    favButton.setClickingTogglesState (true);
    // ImageButton also shows the down image while toggled on, so the filled heart marks a
    // favourite.
    favButton.setImages (false, true, true,
                         favOffImage, 1.0f, juce::Colour (0xff808080),
                         favOffImage, 1.0f, juce::Colour (0xffffffff),
                         favOnImage, 1.0f, juce::Colour (0xffffffff));
    // Runs after the toggle has flipped, and reads entry at click time, so a reused row writes to
    // its present item.
    favButton.onClick = [this] { entry.setProperty (ids::favourite, favButton.getToggleState(), nullptr); };

    addChildComponent (alphaIcon);
    alphaIcon.setImages (false, true, true,
                         alphaIconImage, 1.0f, juce::Colours::white,
                         alphaIconImage, 1.0f, juce::Colours::white,
                         alphaIconImage, 1.0f, juce::Colours::white);
    alphaIcon.setEnabled (false);
    alphaIcon.setInterceptsMouseClicks (false, false);

    // Called last, since it sets the state of the buttons prepared above.
    update (row);
}

void PatchListboxRowComponent::update (int row)
{
    rowNumber = row;
    // A row past the end yields an invalid tree, which reads as no icon and no favourite.
    entry = owner.items.getChild (row);
    // The second argument stays true so the favourite button still works when the row itself lets
    // clicks through.
    setInterceptsMouseClicks (owner.programChangeMode, true);
    alphaIcon.setVisible (entry.hasProperty (ids::alpha));

    const bool isFirstSelected = owner.getNumSelectedRows() > 0 && owner.getSelectedRow (0) == row;

    if (isFirstSelected != wasSelected)
    {
        favButton.repaint();
        alphaIcon.repaint();
    }

    // Without dontSendNotification a change here would fire onClick and write the value back into
    // the item.
    favButton.setToggleState ((bool) entry[ids::favourite], juce::dontSendNotification);
    wasSelected = isFirstSelected;
}

void PatchListboxRowComponent::resized()
{
    alphaIcon.setBoundsRelative (0.75f, 0.08f, 0.1f, 0.8f);
    favButton.setBoundsRelative (0.85f, 0.1f, 0.1f, 0.8f);
}

bool PatchListboxRowComponent::FavButton::hitTest (int x, int y)
{
    bool interceptsClicks = false, childrenIntercept = false;
    getInterceptsMouseClicks (interceptsClicks, childrenIntercept);

    if (! interceptsClicks)
        return false;

    // At a width of 20 the band is 11 and left is 4, so x from 4 to 14 hits.
    const int band = (int) ((float) getWidth() * 0.55f);
    const int left = (getWidth() - band) / 2;
    return x >= left && x < left + band && y >= 0 && y < getHeight();
}

void PatchListboxRowComponent::paint (juce::Graphics& g)
{
    g.setColour (owner.isRowSelected (rowNumber) ? juce::Colours::black : owner.findColour (juce::ListBox::textColourId));

    if (! owner.programChangeMode)
        return;

    auto* browserLook = findBrowserLookAndFeel (owner);
    const float inset = browserLook != nullptr ? browserLook->rowTextInset : 0.0f;

    if (browserLook != nullptr)
        g.setFont (browserLook->styleSheet->getTextFont());

    const auto width = (float) getWidth();
    g.drawText (entry.getType().toString(), (int) (width * inset), 0, (int) ((1.0f - inset - 0.2f) * width), getHeight(),
                juce::Justification::centredLeft, true);

    if (isMarked (entry))
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (3.0f, 3.0f, (float) juce::jmax (0, getWidth() - 6), (float) juce::jmax (0, getHeight() - 6), 8.0f, 2.0f);
    }
}

void PatchListboxRowComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! owner.programChangeMode || ! entry.isValid())
        return;

    markForDrag (e.mods);
}

// A plain press on an unmarked row makes it the sole mark; on a marked row it leaves the marks
// alone, so a marked group can be dragged. Shift adds a range and keeps the marks outside it, and
// the command modifier flips this row alone.
void PatchListboxRowComponent::markForDrag (const juce::ModifierKeys& mods)
{
    auto& items = owner.items;

    if (mods.isCommandDown())
    {
        entry.setProperty (ids::multidrag, ! isMarked (entry), nullptr);
    }
    else if (mods.isShiftDown())
    {
        const bool nothingMarked = ! owner.hasMultiDrag();
        // With nothing marked the range starts at the top: a shift press on row 5 marks 0 to 5, or
        // 2 to 5 when marks exist and the anchor is 2.
        const int anchor = nothingMarked ? 0 : juce::jmax (0, owner.multiDragAnchor);

        if (nothingMarked)
            owner.clearMultiDrag();

        for (int row = juce::jmin (anchor, rowNumber); row <= juce::jmax (anchor, rowNumber); ++row)
            items.getChild (row).setProperty (ids::multidrag, true, nullptr);
    }
    else if (! isMarked (entry))
    {
        owner.clearMultiDrag();
        entry.setProperty (ids::multidrag, true, nullptr);
    }

    owner.multiDragAnchor = rowNumber;
    owner.triggerAsyncUpdate();
}

juce::Image PatchListboxRowComponent::createDragImage (const juce::String& label) const
{
    const int width = juce::jmax (1, getWidth()), height = juce::jmax (1, getHeight());
    juce::Image image (juce::Image::RGB, width, height, true);

    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont ((float) height * 0.8f);
        g.drawText (label, image.getBounds(), juce::Justification::centredLeft, true);
    }

    // The Graphics object has gone out of scope by now, so its drawing is complete. A 200 x 20 row
    // gives 180 x 18.
    return image.rescaled (juce::jmax (1, (int) (0.9f * (float) width)), juce::jmax (1, (int) (0.9f * (float) height)));
}

PatchListboxRowComponent::DragLabel PatchListboxRowComponent::describeDrag() const
{
    const int marked = owner.countMultiDrag();

    if (! entry.isValid() || (marked > 0 && ! isMarked (entry)))
        return {};

    const auto name = entry.getType().toString();

    if (marked < 2)
        return { "ProgramChange", name };

    // The named patch is one of those marked: three marks read as the name + 2 more.
    return { "ProgramChangeMulti", name + " + " + juce::String (marked - 1) + " more" };
}

void PatchListboxRowComponent::mouseDrag (const juce::MouseEvent&)
{
    if (! owner.programChangeMode)
        return;

    const auto drag = describeDrag();

    if (drag.description.isEmpty())
        return;

    dragDescription = drag.description;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Drag events keep coming, so a running drag must not be started again. The scale of 2.0 means
    // two image pixels to a point, which shows 180 x 18 as 90 x 9.
    if (container != nullptr && ! container->isDragAndDropActive())
        container->startDragging (juce::var (dragDescription), this, juce::ScaledImage (createDragImage (drag.label), 2.0), false);
}

} // namespace tarnex_forms
} // namespace korvane::gui
