/*
 * Connects the header's buttons to a patch browser and a patch manager, and keeps their appearance
 * in step with the state those two and the settings trees hold. Clicks on "Browse" and "Save"
 * mostly write a property in the per-instance tree; the tree's change callback then shows or hides
 * the browser and lights the matching button, so a change written elsewhere takes the same path.
 * Favourite clicks write to the patch's metadata, and the heart is redrawn from there. The setters
 * can come after construction, but both settings trees should be set before the browser, because
 * attaching the browser is what applies their stored values.
 */
#pragma once

#include "gui/family/CoreForms.h"
#include "gui/plugin/HeaderComponent_LookAndFeel.h"
#include "gui/shared/DrawableButton.h"
#include "gui/shared/Resources.h"
#include "upb/PatchManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace core_forms
{

/** The strip along the top of an instrument: the logo, the preset display with previous and
    next, the favourite, "Browse", "Save" and the settings button; the free area at the right
    is the product's.

    Display is the product's preset display: a juce::Component with setPatchName (String).
    Browser is the patch browser: a juce::Component with isSaveMenuVisible(), showSaveMenu(),
    hideSaveMenu(), doQuickSave(), setFontScale (float), loadInitPatch() -> bool,
    selectPrevious(), selectNext() and the std::function<void()> members onClose and
    onInitPatch, which the header sets.

    Per-instance "isBrowserVisible" (written without undo) shows and hides the browser; the
    user setting "upbFontSize" sets its font scale to 1 + 0.1 x index, the index clamped to
    0..5 so an edited settings file cannot scale it beyond 1.5. Message thread. */
template <typename Display, typename Browser>
class PluginHeaderComponent : public juce::Component,
                              public juce::ValueTree::Listener,
                              public upb::PatchManager::Listener
{
public:
    // Being static members of a class template, these exist once per Display and Browser pairing.
    // They still compare equal across pairings, since an Identifier compares by its pooled name.
    static inline const juce::Identifier isBrowserVisibleId { "isBrowserVisible" };
    static inline const juce::Identifier upbFontSizeId { "upbFontSize" };
    static inline const juce::Identifier favouriteId { "favourite" };
    static inline const juce::Identifier metadataId { "metadata" };
    static constexpr int maximumFontSizeIndex = 5;

    // Builds and shows the controls, but only the settings button gets its click handler here; the
    // others get theirs from setPatchBrowser() and setPatchManager(). The lookup may be empty, in
    // which case icon() yields a default Resource.
    explicit PluginHeaderComponent (juce::AudioProcessorValueTreeState& parameterState, ResourceLookup resourceLookup = {})
        : state (parameterState), resources (std::move (resourceLookup))
    {
        setLookAndFeel (&lookAndFeel);
        // Uses the member, because the constructor's parameter has already been moved from.
        logo = loadImage (resources, "KVgrey_png");

        const auto icon = [this] (const char* name) { return resources ? resources (name) : Resource {}; };
        const auto colour = juce::Colour (0xffe8e2d8);
        const auto heart = icon ("heartoutline_svg"), filled = icon ("heartfilled_svg");
        favouriteButton = std::make_unique<DrawableButton> (heart.data, heart.size, colour, filled.data, filled.size, juce::Colour (Palette::accent));
        // The toggle state mirrors the patch's favourite flag, so a click must not flip it by
        // itself; showFavourite() sets it from the data.
        favouriteButton->setClickingTogglesState (false);
        const auto up = icon ("upfilled_svg"), down = icon ("downfilled_svg"), gear = icon ("settings_svg");
        previousButton = std::make_unique<DrawableButton> (up.data, up.size, colour);
        nextButton = std::make_unique<DrawableButton> (down.data, down.size, colour);
        settingsButton = std::make_unique<DrawableButton> (gear.data, gear.size, colour);
        previousButton->setComponentID ("PrevPatch");
        nextButton->setComponentID ("NextPatch");
        favouriteButton->setTooltip ("Favourite");
        previousButton->setTooltip ("Previous Patch");
        nextButton->setTooltip ("Next Patch");
        settingsButton->setTooltip ("Settings");

        browseIcon = loadDrawable (resources, "browse_svg");
        saveIcon = loadDrawable (resources, "save_svg");
        browseButton.setButtonText ("Browse");
        saveButton.setButtonText ("Save");
        browseButton.getProperties().set ("iconLeft", browseIcon != nullptr);
        saveButton.getProperties().set ("iconLeft", saveIcon != nullptr);

        // onSettings is looked up at click time, so an owner may assign or replace it after
        // construction.
        settingsButton->onClick = [this] { if (onSettings) onSettings(); };

        for (juce::Component* c : { (juce::Component*) &presetDisplay, (juce::Component*) &browseButton, (juce::Component*) &saveButton,
                                    (juce::Component*) favouriteButton.get(), (juce::Component*) previousButton.get(),
                                    (juce::Component*) nextButton.get(), (juce::Component*) settingsButton.get() })
            addAndMakeVisible (c);
    }

    // Dereferences the patch manager, so the manager must outlive the header or be detached first
    // with setPatchManager (nullptr). The browser is not touched here.
    ~PluginHeaderComponent() override
    {
        if (perInstanceSettings.isValid())
            perInstanceSettings.removeListener (this);
        if (globalSettings.isValid())
            globalSettings.removeListener (this);
        if (patchManager != nullptr)
        {
            patchManager->removeListener (this);
            patchManager->getCurrentPatch().removeListener (this);
        }
        // The look and feel is a member and dies after this body, so the component has to let go
        // of it first.
        setLookAndFeel (nullptr);
    }

    /** The settings button's action. */
    std::function<void()> onSettings;

    // Keeps a handle to the same underlying data and moves the listener over to it. The stored
    // visibility is not applied here: that happens in setPatchBrowser() or on the next change of
    // the property.
    virtual void setPerInstanceSettingsTree (juce::ValueTree& tree)
    {
        if (perInstanceSettings.isValid())
            perInstanceSettings.removeListener (this);
        perInstanceSettings = tree;
        perInstanceSettings.addListener (this);
    }

    virtual void setGlobalSettingsTree (juce::ValueTree& tree)
    {
        if (globalSettings.isValid())
            globalSettings.removeListener (this);
        globalSettings = tree;
        globalSettings.addListener (this);
    }

    // Stores a pointer the header doesn't own. Passing null leaves the old click handlers in
    // place, which is why each of them checks browser again before using it.
    void setPatchBrowser (Browser* newBrowser)
    {
        browser = newBrowser;

        if (browser == nullptr)
            return;

        browseButton.onClick = [this] { browsePressed(); };
        saveButton.onClick = [this] { savePressed(); };
        previousButton->onClick = [this] { if (browser != nullptr) browser->selectPrevious(); };
        nextButton->onClick = [this] { if (browser != nullptr) browser->selectNext(); };
        browser->onClose = [this] { setBrowserVisible (false); };
        // The browser closes only if the init patch really loaded; on failure it stays open.
        browser->onInitPatch = [this]
        {
            if (browser != nullptr && browser->loadInitPatch())
                setBrowserVisible (false);
        };

        applyBrowserVisibility();
        applyFontScale();
    }

    // Leaves the old manager and its patch before following the new one. Null detaches, and the
    // favourite handler that stays installed then does nothing.
    void setPatchManager (upb::PatchManager* manager)
    {
        if (patchManager != nullptr)
        {
            patchManager->removeListener (this);
            patchManager->getCurrentPatch().removeListener (this);
        }

        patchManager = manager;

        if (patchManager == nullptr)
            return;

        patchManager->addListener (this);
        patchManager->getCurrentPatch().addListener (this);
        favouriteButton->onClick = [this] { toggleCurrentPatchFavourite(); };
        // A patch may already be loaded, in which case no callback is due, so the name and heart
        // are filled in now.
        patchLoaded();
    }

    /** Toggles the current patch's favourite flag; nothing while no patch is current. */
    void toggleCurrentPatchFavourite()
    {
        if (patchManager == nullptr || ! patchManager->getCurrentPatch().isValid())
            return;

        // A ValueTree is a handle to shared data, so writing through this local changes the patch
        // itself.
        auto metadata = patchManager->getCurrentPatch().getChildWithName (metadataId);

        if (! metadata.isValid())
            return;

        // The flag is stored as text, "1" or "0". A missing flag reads as an empty string, counts
        // as not favourite, and so becomes "1" on the first toggle. Passing no undo manager keeps
        // the change out of any undo history.
        const auto isFavourite = metadata.getProperty (favouriteId).toString() == "1";
        const juce::String newState = isFavourite ? "0" : "1";
        metadata.setProperty (favouriteId, newState, nullptr);

        // The library entry of the current file carries the flag too; the browser rewrites the
        // patch file when an entry's flag changes.
        if (auto entry = findLibraryEntry (patchManager->getLibrary().getLibrary(), patchManager->getCurrentPatchFile().getFullPathName());
            entry.isValid())
            entry.setProperty (favouriteId, newState, nullptr);

        showFavourite();
    }

    // Also called directly by setPatchManager(). Registering on a tree that is already followed
    // does no harm, since JUCE's listener list ignores duplicates.
    void patchLoaded() override
    {
        if (patchManager == nullptr)
            return;

        // The current patch tree only exists after the first load: follow it from then on.
        patchManager->getCurrentPatch().addListener (this);
        presetDisplay.setPatchName (patchManager->getCurrentPatchName());
        showFavourite();
    }

    // The favourite flag is accepted from any followed tree, because it changes on the metadata
    // child and JUCE reports child changes to the parent's listeners too. The two settings must
    // come from their own tree; == on ValueTrees tests for the same node, not equal content.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (property == favouriteId)
            showFavourite();
        else if (property == isBrowserVisibleId && tree == perInstanceSettings)
            applyBrowserVisibility();
        else if (property == upbFontSizeId && tree == globalSettings)
            applyFontScale();
    }

    Display& getPresetDisplay() noexcept       { return presetDisplay; }
    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    juce::TextButton& getSaveButton() noexcept   { return saveButton; }
    juce::Button& getFavouriteButton() noexcept  { return *favouriteButton; }
    juce::Button& getPreviousButton() noexcept   { return *previousButton; }
    juce::Button& getNextButton() noexcept       { return *nextButton; }
    juce::Button& getSettingsButton() noexcept   { return *settingsButton; }

    /** Where the product puts its own buttons, and the padding they keep. */
    juce::Rectangle<int> getFreeArea() const noexcept { return freeArea; }
    int getButtonPadding() const noexcept             { return buttonPadding; }

    void paint (juce::Graphics& g) override
    {
        HeaderComponent_LookAndFeel::drawStrip (g, getLocalBounds(), true);

        if (logo.isValid())
        {
            // The maker's mark in the strip's text colour, whatever shade the image has.
            g.setColour (juce::Colour (Palette::text).withAlpha (0.85f));
            // The final true uses the image only as an alpha mask, filled with the colour set
            // above.
            g.drawImage (logo, logoArea.toFloat(), juce::RectanglePlacement::centred, true);
        }

    }

    // The icons go on after the children, because the buttons would cover anything drawn in
    // paint().
    void paintOverChildren (juce::Graphics& g) override
    {
        const auto drawIcon = [&] (juce::Drawable* icon, juce::TextButton& button)
        {
            if (icon == nullptr)
                return;
            // For a button 45 high: skip 11 at the left, take a 36 wide slice, then inset by 9,
            // leaving 18 x 27 for the icon.
            const auto iconArea = button.getBounds().withTrimmedLeft (button.getHeight() / 4).removeFromLeft (button.getHeight() * 4 / 5)
                                        .reduced (button.getHeight() / 5).toFloat();
            // replaceColour() alters the drawable, so it works on a copy; the original must stay
            // black for the next paint to find the colour to replace.
            auto copy = icon->createCopy();
            copy->replaceColour (juce::Colours::black, button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                                              : juce::TextButton::textColourOffId));
            copy->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
        };
        drawIcon (browseIcon.get(), browseButton);
        drawIcon (saveIcon.get(), saveButton);
    }

    // Lays everything out from the left in sizes derived from the height, so later items shrink to
    // nothing first when width runs short. At 1000 x 73 the padding is 7 and square is 59; text
    // buttons are 141 wide, the preset display 250, and 53 is left as the free area.
    void resized() override
    {
        const auto h = getHeight();
        buttonPadding = juce::jmax (2, (int) std::round (h * 0.1));
        auto area = getLocalBounds().reduced (buttonPadding * 2, buttonPadding);
        const auto square = area.getHeight();

        logoArea = area.removeFromLeft (juce::jmin (area.getWidth(), square * 2)).reduced (buttonPadding);
        area.removeFromLeft (buttonPadding * 3);

        const auto textButton = [&] (juce::TextButton& button)
        {
            button.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), (int) (square * 2.4))).reduced (0, buttonPadding));
            area.removeFromLeft (buttonPadding * 2);
        };
        textButton (browseButton);
        textButton (saveButton);
        area.removeFromLeft (buttonPadding * 2);

        presetDisplay.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), getWidth() / 4)).reduced (0, buttonPadding / 2));
        auto arrows = area.removeFromLeft (juce::jmin (area.getWidth(), square * 2 / 3));
        // The upper half goes first, so an odd height gives the extra pixel to the lower arrow: 59
        // splits into 29 and 30.
        previousButton->setBounds (arrows.removeFromTop (arrows.getHeight() / 2));
        nextButton->setBounds (arrows);
        area.removeFromLeft (buttonPadding);
        favouriteButton->setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), square)).reduced (buttonPadding));
        area.removeFromLeft (buttonPadding * 2);
        settingsButton->setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), square)).reduced (buttonPadding));

        area.removeFromLeft (juce::jmin (area.getWidth(), buttonPadding * 4));
        freeArea = area;
    }

protected:
    juce::AudioProcessorValueTreeState& state;
    ResourceLookup resources;
    HeaderComponent_LookAndFeel lookAndFeel;
    Display presetDisplay;
    Browser* browser = nullptr;
    upb::PatchManager* patchManager = nullptr;
    // Member handles rather than temporaries, because JUCE registers listeners on the ValueTree
    // object, not on the data it shares.
    juce::ValueTree perInstanceSettings, globalSettings;

private:
    // Searches depth first and returns the first descendant whose path matches, or an invalid
    // tree. The empty path is refused up front, since nodes without a "path" property read as
    // empty and would match.
    static juce::ValueTree findLibraryEntry (const juce::ValueTree& tree, const juce::String& path)
    {
        if (path.isEmpty())
            return {};

        for (const auto& child : tree)
        {
            if (child.getProperty ("path").toString() == path)
                return child;

            if (auto found = findLibraryEntry (child, path); found.isValid())
                return found;
        }

        return {};
    }

    bool isBrowserShown() const { return browser != nullptr && browser->isVisible(); }

    // With a settings tree, only the property is written and the callback does the rest. JUCE
    // sends no callback when the value is unchanged, so this alone cannot refresh the buttons.
    void setBrowserVisible (bool visible)
    {
        if (perInstanceSettings.isValid())
            perInstanceSettings.setProperty (isBrowserVisibleId, visible, nullptr);
        else
            applyBrowserVisibility (visible);
    }

    void applyBrowserVisibility()
    {
        applyBrowserVisibility ((bool) perInstanceSettings.getProperty (isBrowserVisibleId, false));
    }

    // Lights at most one of the two buttons, depending on which page the browser shows. The header
    // is repainted as well because it draws their icons, whose colour follows the toggle state.
    void applyBrowserVisibility (bool visible)
    {
        if (browser == nullptr)
            return;

        browser->setVisible (visible);
        const auto onSaveMenu = browser->isSaveMenuVisible();
        browseButton.setToggleState (visible && ! onSaveMenu, juce::dontSendNotification);
        saveButton.setToggleState (visible && onSaveMenu, juce::dontSendNotification);
        repaint();
    }

    // From the save menu a press switches to the browse page and keeps the browser open; otherwise
    // it opens or closes the browser.
    void browsePressed()
    {
        if (browser == nullptr)
            return;

        if (isBrowserShown() && browser->isSaveMenuVisible())
        {
            browser->hideSaveMenu();
            // Visibility stays as it was, so no property change would fire; the buttons are
            // refreshed directly.
            applyBrowserVisibility();
            return;
        }

        // The page is chosen before visibility changes, because the callback runs inside
        // setProperty() and asks the browser which page is up.
        browser->hideSaveMenu();
        setBrowserVisible (! isBrowserShown());
    }

    // The counterpart of browsePressed() for the save menu, with Ctrl as a shortcut that saves at
    // once and leaves the browser's visibility alone.
    void savePressed()
    {
        if (browser == nullptr)
            return;

        if (juce::ModifierKeys::currentModifiers.isCtrlDown())
        {
            browser->doQuickSave();
            return;
        }

        if (isBrowserShown() && ! browser->isSaveMenuVisible())
        {
            browser->showSaveMenu();
            applyBrowserVisibility();
            return;
        }

        browser->showSaveMenu();
        setBrowserVisible (! isBrowserShown());
    }

    // Without a stored size the browser keeps its own scale. Index 3 gives 1.3, and a negative
    // index is raised to 0, giving 1.0.
    void applyFontScale()
    {
        if (browser == nullptr || ! globalSettings.isValid() || ! globalSettings.hasProperty (upbFontSizeId))
            return;

        const auto index = juce::jlimit (0, maximumFontSizeIndex, (int) globalSettings.getProperty (upbFontSizeId));
        browser->setFontScale (1.0f + 0.1f * (float) index);
    }

    void showFavourite()
    {
        auto current = patchManager != nullptr ? patchManager->getCurrentPatch() : juce::ValueTree();
        // Missing metadata needs no check: an invalid child yields an empty property, which is not
        // "1".
        const auto isFavourite = current.isValid() && current.getChildWithName (metadataId).getProperty (favouriteId).toString() == "1";
        favouriteButton->setToggleState (isFavourite, juce::dontSendNotification);
    }

    std::unique_ptr<DrawableButton> favouriteButton, previousButton, nextButton, settingsButton;
    juce::TextButton browseButton, saveButton;
    std::unique_ptr<juce::Drawable> browseIcon, saveIcon;
    juce::Image logo;
    // Both are empty until the first resized(), as is the padding, so products should read them
    // after the header has been laid out.
    juce::Rectangle<int> logoArea, freeArea;
    int buttonPadding = 0;

    JUCE_DECLARE_NON_COPYABLE (PluginHeaderComponent)
};

} // namespace core_forms
} // namespace korvane::gui
