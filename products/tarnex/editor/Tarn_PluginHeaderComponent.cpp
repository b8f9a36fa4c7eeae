/*
 * Runs the header strip: patch stepping, favourite, browse, save, settings and view buttons around
 * a display for the selected slider. Browser visibility and the extended view live as properties
 * in the per-instance tree; clicks write them, and the listener brings buttons and browser into
 * line, so changes made elsewhere look the same. The save menu flag is held by the browser, and
 * showBrowserState combines it with the visibility. The favourite state follows the metadata of
 * the current patch, which patchLoaded swaps on each load. The settings tree has to be set before
 * the browser.
 */
#include "tarnex/editor/Tarn_PluginHeaderComponent.h"

#include "tarnex/browser/Tarn_PatchBrowser.h"
#include "tarnex/editor/TarnexResources.h"
#include "tarnex/widgets/KVJuce_Slider.h"

namespace Tarnex
{
namespace
{
const juce::Identifier isExtendedId { "isExtended" }, isBrowserVisibleId { "isBrowserVisible" },
    upbFontSizeId { "upbFontSize" }, favouriteId { "favourite" };

const juce::Colour iconColour { korvane::gui::HeaderComponent_LookAndFeel::stripText };

std::unique_ptr<korvane::gui::DrawableButton> makeIcon (const char* name)
{
    const auto icon = embeddedResources() (name);
    return std::make_unique<korvane::gui::DrawableButton> (icon.data, icon.size, iconColour);
}

std::unique_ptr<korvane::gui::DrawableButton> makeToggle (const char* off, const char* on)
{
    const auto resources = embeddedResources();
    const auto offIcon = resources (off), onIcon = resources (on);
    auto button = std::make_unique<korvane::gui::DrawableButton> (offIcon.data, offIcon.size, iconColour,
                                                                   onIcon.data, onIcon.size, iconColour);
    // The button flips its state before onClick runs, so the click handlers read the new state.
    button->setClickingTogglesState (true);
    return button;
}
} // namespace

Tarn_PluginHeaderComponent::Tarn_PluginHeaderComponent (juce::AudioProcessorValueTreeState& state)
    : parameterState (state), display (state)
{
    setLookAndFeel (&lookAndFeel);

    favouriteButton = makeToggle ("heartoutline_svg", "heartfilled_svg");
    favouriteButton->setTooltip ("Favourite");
    previousButton = makeIcon ("uparrow_svg");
    previousButton->setName ("PrevPatch");
    previousButton->setTooltip ("Previous patch");
    nextButton = makeIcon ("downarrow_svg");
    nextButton->setName ("NextPatch");
    nextButton->setTooltip ("Next patch");
    settingsButton = makeIcon ("cogglyph_svg");
    settingsButton->setTooltip ("Settings");
    extendButton = makeToggle ("expand_svg", "retract_svg");

    // Browse does not flip itself on a click; showBrowserState decides when it is lit.
    browseButton.setClickingTogglesState (false);
    browseButton.setTooltip ("Browse");
    saveButton.setTooltip ("Save");
    // Tested at click time, because the owner assigns the callback after construction.
    settingsButton->onClick = [this] { if (onSettingsClicked) onSettingsClicked(); };
    favouriteButton->onClick = [this] { onFavouriteButtonClicked(); };

    // Through the undo manager, so that undo and redo switch the view too.
    extendButton->onClick = [this]
    {
        // Starting a transaction makes each switch of the view an undo step of its own, not part
        // of the edit before it.
        if (auto* undo = parameterState.undoManager)
            undo->beginNewTransaction();

        if (stateTree.isValid())
            stateTree.setProperty (isExtendedId, extendButton->getToggleState(), parameterState.undoManager);
    };
    // The toggles tell their state by their icon (heart filled, retract), not by a lit box.
    for (auto* toggle : { favouriteButton.get(), extendButton.get() })
        toggle->setColour (juce::TextButton::buttonOnColourId, lookAndFeel.findColour (juce::TextButton::buttonColourId));

    // Shows the extended view until a property change says otherwise; without notification, so
    // nothing is written to the tree.
    extendButton->setToggleState (true, juce::dontSendNotification);
    extendButton->setTooltip ("Retract");

    for (juce::Component* child : { (juce::Component*) &display, (juce::Component*) &browseButton, (juce::Component*) &saveButton,
                                    (juce::Component*) favouriteButton.get(), (juce::Component*) previousButton.get(),
                                    (juce::Component*) nextButton.get(), (juce::Component*) settingsButton.get(),
                                    (juce::Component*) extendButton.get() })
        addAndMakeVisible (child);

    logo = korvane::gui::loadDrawable (embeddedResources(), "kvlogoblack_svg");

    if (logo != nullptr)
        logo->replaceColour (juce::Colours::black, iconColour);
}

Tarn_PluginHeaderComponent::~Tarn_PluginHeaderComponent()
{
    // The manager and both trees' listener lists hold plain pointers to this component, so each is
    // told before it goes. The look and feel is a member and is detached before it is destroyed.
    if (patchManager != nullptr)
        patchManager->removeListener (this);

    stateTree.removeListener (this);
    currentPatch.removeListener (this);
    setLookAndFeel (nullptr);
}

void Tarn_PluginHeaderComponent::setPerInstanceSettingsTree (juce::ValueTree& tree)
{
    stateTree.removeListener (this);
    // A ValueTree is a handle on shared data: properties set through this copy reach the caller's
    // tree and its listeners.
    stateTree = tree;
    stateTree.addListener (this);
}

void Tarn_PluginHeaderComponent::setPatchBrowser (Tarn_PatchBrowser* newBrowser)
{
    browser = newBrowser;
    showBrowserState();

    if (browser == nullptr)
        return;

    browseButton.onClick = [this]
    {
        // Read before hideSaveMenu clears the flag. With the save menu open, a click goes back to
        // the library; otherwise it opens or closes the browser.
        const auto saving = browser->isVisible() && browser->isSaveMenuVisible();
        browser->hideSaveMenu();

        if (saving)
            showBrowserState(); // stays open, on the library
        else
            setBrowserVisible (! browser->isVisible());
    };

    saveButton.onClick = [this]
    {
        // Ctrl saves directly and leaves the browser's visibility and menu as they are.
        if (juce::ModifierKeys::getCurrentModifiers().isCtrlDown())
        {
            browser->doQuickSave();
            return;
        }

        // Also read before the flag changes. A hidden browser opens on the save menu, one showing
        // the library switches to the menu and stays open, and one already on the menu closes.
        const auto toggle = ! browser->isVisible() || browser->isSaveMenuVisible();
        browser->showSaveMenu();

        if (toggle)
            setBrowserVisible (! browser->isVisible());
        else
            showBrowserState();
    };

    previousButton->onClick = [this] { browser->previousPatch(); };
    nextButton->onClick = [this] { browser->nextPatch(); };
    browser->bottomBar.closeButton.onClick = [this] { setBrowserVisible (false); };
    browser->bottomBar.initPatchButton.onClick = [this]
    {
        browser->loadInitPatch();
        setBrowserVisible (false);
    };

    // The property counts steps of 10 % above 100 %, so 3 gives a scale of 1.3. Without it the
    // browser keeps the scale it has.
    if (stateTree.hasProperty (upbFontSizeId))
        browser->setFontScale ((float) stateTree[upbFontSizeId] * 0.1f + 1.0f);
}

void Tarn_PluginHeaderComponent::setPatchManager (KVJuce_UniversalPatchManager* manager)
{
    if (patchManager != nullptr)
        patchManager->removeListener (this);

    patchManager = manager;

    if (patchManager != nullptr)
        patchManager->addListener (this);

    // Called by hand to pick up the patch that is already loaded; with a null manager it lets go
    // of the old metadata.
    patchLoaded (patchManager);
}

// Moves the listener from the old patch's metadata to the new one's. The argument is not used,
// only the stored manager. An invalid tree yields an empty value, which reads as not favourite.
void Tarn_PluginHeaderComponent::patchLoaded (KVJuce_UniversalPatchManager*)
{
    currentPatch.removeListener (this);
    currentPatch = patchManager != nullptr ? patchManager->getCurrentMetadata() : juce::ValueTree();
    currentPatch.addListener (this);
    favouriteButton->setToggleState ((bool) currentPatch[favouriteId], juce::dontSendNotification);
}

void Tarn_PluginHeaderComponent::onFavouriteButtonClicked()
{
    if (! currentPatch.isValid())
        return;

    // The click has already flipped the toggle, so this is the state asked for, not the one
    // stored.
    const auto favourite = favouriteButton->getToggleState();

    if (browser == nullptr || patchManager == nullptr)
    {
        // With no browser or manager to write the patch file, the mark is kept in the loaded
        // metadata only.
        currentPatch.setProperty (favouriteId, favourite ? 1 : 0, nullptr);
        return;
    }

    // The browser writes the patch file first and changes the current patch only once the
    // file holds the new state; the button then shows what was stored.
    auto entry = patchManager->getLibrary().findEntry (patchManager->getCurrentPatchName());
    browser->setPatchFavState (favourite, entry);
    browser->patchLibrary.refreshPatchList (true);
    favouriteButton->setToggleState ((bool) currentPatch[favouriteId], juce::dontSendNotification);
}

void Tarn_PluginHeaderComponent::setBrowserVisible (bool visible)
{
    // No undo manager, so unlike the extended view, opening the browser is not an undo step.
    if (stateTree.isValid())
        stateTree.setProperty (isBrowserVisibleId, visible, nullptr);

    // Setting a property to the value it already has notifies nobody, and without a valid tree
    // nothing is set, so the buttons are refreshed here in either case.
    showBrowserState();
}

void Tarn_PluginHeaderComponent::showBrowserState()
{
    // Without a valid settings tree the browser counts as hidden. At most one of the two buttons
    // is lit: browse for the library, save for the save menu.
    const auto visible = stateTree.isValid() && (bool) stateTree[isBrowserVisibleId];
    const auto saving = browser != nullptr && browser->isSaveMenuVisible();

    if (browser != nullptr)
        browser->setVisible (visible);

    browseButton.setToggleState (visible && ! saving, juce::dontSendNotification);
    saveButton.setToggleState (visible && saving, juce::dontSendNotification);
}

void Tarn_PluginHeaderComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return; // "GlobalTempo" from the audio thread: nothing of the header's

    // This listener sits on both the settings tree and the patch metadata, and the type tells them
    // apart. Returning here keeps a patch property with the same name as a setting from changing
    // the view or the browser.
    if (tree.hasType ("metadata"))
    {
        if (property == favouriteId)
            favouriteButton->setToggleState ((bool) tree[property], juce::dontSendNotification);

        return;
    }

    if (property == isBrowserVisibleId)
        showBrowserState();
    else if (property == upbFontSizeId && browser != nullptr)
        browser->setFontScale ((float) tree[property] * 0.1f + 1.0f);
    else if (property == isExtendedId)
    {
        extended = (bool) tree[property];
        // Only shown: the write to the tree is in onClick, which this does not trigger, so undo
        // and redo are not answered with a new transaction.
        extendButton->setToggleState (extended, juce::dontSendNotification);
        extendButton->setTooltip (extended ? "Retract" : "Extend");
    }
}

void Tarn_PluginHeaderComponent::mouseDown (const juce::MouseEvent& event)
{
    auto* slider = dynamic_cast<KVJuce_Slider*> (event.eventComponent);

    // Clicks from the whole panel arrive here. Only a slider that is named after a parameter and
    // has modulation becomes the selection; other clicks leave the earlier one in place.
    if (slider == nullptr || parameterState.getParameter (slider->getName()) == nullptr || ! slider->getHasModulation())
        return;

    if (auto* previous = dynamic_cast<KVJuce_Slider*> (selectedSlider.getComponent()))
    {
        // The old slider is cleared before the new one is marked, so clicking the same slider
        // twice leaves it selected.
        previous->setXModSelected (false);
        previous->repaint();
    }

    slider->setXModSelected (true);
    slider->repaint();
    selectedSlider = slider;
    display.selectedSlider = slider;
}

void Tarn_PluginHeaderComponent::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    g.fillAll (juce::Colour (0xff333335));
    // The gradient spans just the rows filled below, which leaves a darker edge of 4 at top and
    // bottom.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff454546), 4.0f, juce::Colour (0xff333334), h - 4.0f));
    g.fillRect (getLocalBounds().reduced (1, 4));

    if (logo != nullptr)
        logo->drawWithin (g, logoArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void Tarn_PluginHeaderComponent::resized()
{
    const auto h = getHeight();
    // The margin follows the height: 73 gives 9, so the logo takes 146 and the display up to 657
    // before their margins.
    const auto m = juce::jmax (2, h / 8);
    auto area = getLocalBounds();

    logoArea = area.removeFromLeft (2 * h).reduced (m);
    area.removeFromLeft (m);
    display.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 9 * h)).reduced (0, m));
    area.removeFromLeft (m);

    const auto button = [&] (juce::Component& c, int width)
    {
        // Each call cuts its width off the left of the remaining area, so the order of the calls
        // is the order on screen. In a narrow header the last buttons shrink, down to no width.
        c.setBounds (area.removeFromLeft (juce::jmin (width, area.getWidth())).reduced (m / 2, m));
    };
    button (*previousButton, h);
    button (*nextButton, h);
    button (*favouriteButton, h);
    button (browseButton, 2 * h);
    button (saveButton, 2 * h);
    button (*settingsButton, h);

    // The free area at the right holds the extend button.
    const auto t = juce::jmin (150, area.getWidth());
    // At a height of 73 with room to spare, t is 150 and the margin 9, so the button is 132 wide,
    // 65 high and ends 9 before the right edge. The lower bounds of 0 keep a cramped header from
    // giving negative sizes.
    extendButton->setBounds (area.getRight() - t + m, area.getY() + m / 2, juce::jmax (t - 2 * m, 0),
                             juce::jmax (area.getHeight() - 2 * (m / 2), 0));
}

} // namespace Tarnex
