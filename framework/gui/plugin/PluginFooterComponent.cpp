/*
 * Runs the footer strip: undo and redo, reference tone, tuning, optional tempo, and the MIDI CC
 * learn controls. Whether learning is on is held in the "learn" property of the manager's map: the
 * button writes it, and the tree listener reads it back to set the button and reveal the layout
 * buttons, so an undo or another writer updates them as well. The undo buttons follow change
 * messages from the undo manager in the same way. Menu choices and the save button meet in
 * handleLayoutMenuResult, which loads a layout or opens a file chooser.
 */
#include "gui/plugin/PluginFooterComponent.h"

#include "core/midi/MidiCCManager.h"
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithButtons.h"

namespace korvane::gui
{
inline namespace core_forms
{
namespace
{
const juce::Identifier learnId { "learn" };
const juce::Colour iconColour { 0xffe8e2d8 };

std::unique_ptr<DrawableButton> makeIconButton (const ResourceLookup& resources, const char* name, const char* onName = nullptr)
{
    // An empty lookup gives an empty Resource and the button is still created, so callers can use
    // the result without a null test.
    const auto off = resources ? resources (name) : Resource {};

    if (onName == nullptr)
        return std::make_unique<DrawableButton> (off.data, off.size, iconColour);

    const auto on = resources ? resources (onName) : Resource {};
    return std::make_unique<DrawableButton> (off.data, off.size, iconColour, on.data, on.size, juce::Colour (Palette::accent));
}
} // namespace

PluginFooterComponent::PluginFooterComponent (juce::AudioProcessorValueTreeState& parameterState, bool withTempo, ResourceLookup resources)
    : state (parameterState), showTempo (withTempo)
{
    setLookAndFeel (&lookAndFeel);

    undoButton = makeIconButton (resources, "undo_svg");
    redoButton = makeIconButton (resources, "redo_svg");
    referenceToneButton = makeIconButton (resources, "tuneoffwide_svg", "tuneon_svg");
    tuningIcon = loadDrawable (resources, "tuneon_svg");
    tempoIcon = loadDrawable (resources, "tempo_svg");

    // These two are painted by the footer itself rather than being buttons, and either may be
    // null. Black in the drawing is exchanged for the icon colour at 70 % opacity.
    for (auto* icon : { tuningIcon.get(), tempoIcon.get() })
        if (icon != nullptr)
            icon->replaceColour (juce::Colours::black, iconColour.withAlpha (0.7f));

    undoButton->setTooltip ("Undo");
    redoButton->setTooltip ("Redo");
    referenceToneButton->setTooltip ("Reference Tone");
    // Nothing is refreshed here: the undo manager's change message leads to updateUndoButtons.
    undoButton->onClick = [this] { if (state.undoManager != nullptr) state.undoManager->undo(); };
    redoButton->onClick = [this] { if (state.undoManager != nullptr) state.undoManager->redo(); };
    referenceToneButton->onClick = [this] { referenceToneToggled (referenceToneButton->getToggleState()); };

    for (auto* slider : { &tuningSlider, &tempoSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearBar);
        slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
        slider->setVelocityBasedMode (false);
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    }
    // The range is set before the value because setValue clips to the current range. The start
    // values are set silently, so no listener takes them for a user's change.
    tuningSlider.setRange (430.0, 450.0, 1.0);
    tuningSlider.setValue (440.0, juce::dontSendNotification);
    tuningSlider.setDoubleClickReturnValue (true, 440.0);
    tuningSlider.setTextValueSuffix (" Hz");
    tempoSlider.setRange (30.0, 500.0, 1.0);
    tempoSlider.setValue (120.0, juce::dontSendNotification);
    tempoSlider.setDoubleClickReturnValue (true, 120.0);
    tempoSlider.setTextValueSuffix (" BPM");

    // The toggle flips before onClick runs, so the handler reads the new state.
    learnButton.setClickingTogglesState (true);
    learnButton.onClick = [this]
    {
        if (ccManager == nullptr)
            return;

        auto* undo = ccManager->getUndoManager();
        // A new transaction makes the switch an undo step of its own instead of joining the
        // previous edit. With a null undo manager the property is still set, just not recorded.
        if (undo != nullptr)
            undo->beginNewTransaction();

        map.setProperty (learnId, learnButton.getToggleState(), undo);
    };

    clearButton.onClick = [this]
    {
        if (ccManager == nullptr)
            return;

        // With no alert manager there is nobody to ask, so the mappings are cleared at once.
        if (alertManager == nullptr)
        {
            ccManager->clearAllMappings();
            return;
        }

        alertManager->showAlertWithButtons ("Clear all CC mappings?", "Every MIDI controller binding will be removed. Undo brings them back.",
                                            [this] (AlertWithButtons&, juce::TextButton* button)
                                            {
                                                // The choice is recognised by its caption, which
                                                // must stay equal to the one in the button list
                                                // below. The manager is tested again because
                                                // setMidiCCManager may have replaced it by the time
                                                // of the answer.
                                                if (button != nullptr && button->getButtonText() == "Clear" && ccManager != nullptr)
                                                    ccManager->clearAllMappings();
                                            },
                                            { "Cancel", "Clear" });
    };

    layoutsButton.onClick = [this]
    {
        createLayoutMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&layoutsButton),
                                          [safe = juce::Component::SafePointer<PluginFooterComponent> (this)] (int result)
                                          {
                                              if (safe != nullptr)
                                                  safe->handleLayoutMenuResult (result);
                                          });
    };
    saveLayoutButton.onClick = [this] { handleLayoutMenuResult (saveItem); };

    for (juce::Component* c : { (juce::Component*) undoButton.get(), (juce::Component*) redoButton.get(), (juce::Component*) referenceToneButton.get(),
                                (juce::Component*) &tuningSlider, (juce::Component*) &learnButton })
        addAndMakeVisible (c);

    addChildComponent (tempoSlider);
    tempoSlider.setVisible (showTempo);
    // These three stay hidden until updateLearnControls finds learning switched on.
    addChildComponent (clearButton);
    addChildComponent (layoutsButton);
    addChildComponent (saveLayoutButton);

    if (state.undoManager != nullptr)
        state.undoManager->addChangeListener (this);

    // Sets the first state, as the listener reports only later changes.
    updateUndoButtons();
}

PluginFooterComponent::~PluginFooterComponent()
{
    if (state.undoManager != nullptr)
        state.undoManager->removeChangeListener (this);

    if (map.isValid())
        map.removeListener (this);

    // The look-and-feel is a member, so the component has to let go of it before it is destroyed.
    setLookAndFeel (nullptr);
}

void PluginFooterComponent::setMidiCCManager (MidiCCManager* manager, AlertManager* alerts)
{
    // The listener leaves the old map before map is reassigned; afterwards the old tree could no
    // longer be reached from here. A null manager leaves an invalid tree, which switches learning
    // off and disables the button. The manager is kept as a raw pointer, so pass null before it is
    // deleted.
    if (map.isValid())
        map.removeListener (this);

    ccManager = manager;
    alertManager = alerts;
    map = manager != nullptr ? manager->getMap() : juce::ValueTree();

    if (map.isValid())
        map.addListener (this);

    updateLearnControls();
}

void PluginFooterComponent::updateLearnControls()
{
    const auto learning = map.isValid() && (bool) map.getProperty (learnId, false);
    // Silent, because a notification could run onClick and write the property again.
    learnButton.setToggleState (learning, juce::dontSendNotification);
    learnButton.setEnabled (ccManager != nullptr);

    for (auto* b : { &clearButton, &layoutsButton, &saveLayoutButton })
        b->setVisible (learning);

    if (auto* parent = getParentComponent())
        parent->repaint();
}

void PluginFooterComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree also reports changes in its children, so the tree is compared too: a child's
    // property of the same name must not count.
    if (property == learnId && tree == map)
        updateLearnControls();
}

void PluginFooterComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateUndoButtons();
}

void PluginFooterComponent::updateUndoButtons()
{
    // Without an undo manager both buttons stay disabled.
    undoButton->setEnabled (state.undoManager != nullptr && state.undoManager->canUndo());
    redoButton->setEnabled (state.undoManager != nullptr && state.undoManager->canRedo());
}

// Layouts -------------------------------------------------------------------------------------

juce::PopupMenu PluginFooterComponent::createLayoutMenu() const
{
    juce::PopupMenu menu;

    if (ccManager == nullptr)
        return menu;

    // Refreshed before the list is read, so that the item numbers belong to the current order of
    // layouts.
    ccManager->refreshLayouts();
    const auto layouts = ccManager->getLayouts();
    const auto current = map.getProperty ("name").toString();

    menu.addSectionHeader ("CC Layouts");
    for (int i = 0; i < layouts.getNumChildren(); ++i)
    {
        const auto name = layouts.getChild (i).getProperty ("name").toString();
        // Items count from 1 because a popup menu returns 0 when dismissed. The third layout has i
        // = 2 and id 3, and handleLayoutMenuResult turns that back into index 2. importItem and
        // saveItem must therefore lie outside the range of layout ids. The tick compares names, so
        // two layouts of the same name would both carry it.
        menu.addItem (i + 1, name, true, name == current);
    }

    if (layouts.getNumChildren() == 0)
        menu.addItem (-1, "No saved layouts", false);

    menu.addSeparator();
    menu.addItem (importItem, "Import Layout...");
    menu.addItem (saveItem, "Save Layout...");
    return menu;
}

void PluginFooterComponent::handleLayoutMenuResult (int itemId)
{
    // 0 means that the menu was closed without a choice.
    if (ccManager == nullptr || itemId == 0)
        return;

    if (itemId == importItem || itemId == saveItem)
    {
        const auto saving = itemId == saveItem;
        // The chooser is a member because it has to stay alive while its dialog is open; opening
        // another one replaces it.
        chooser = std::make_unique<juce::FileChooser> (saving ? "Save CC Layout" : "Import CC Layout",
                                                       ccManager->getLayoutFolder(), juce::String ("*") + MidiCCManager::layoutExtension);
        const auto chooserFlags = juce::FileBrowserComponent::canSelectFiles
                         | (saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                   : juce::FileBrowserComponent::openMode);
        chooser->launchAsync (chooserFlags, [this, saving, safe = juce::Component::SafePointer<PluginFooterComponent> (this)] (const juce::FileChooser& fc)
        {
            // The footer may be gone by now, so safe is tested before the captured this is used.
            // An empty file means that the dialog was cancelled.
            if (safe == nullptr || fc.getResult() == juce::File())
                return;

            if (saving)
                saveLayoutTo (fc.getResult().withFileExtension (MidiCCManager::layoutExtension));
            else
                importLayoutFrom (fc.getResult());
        });
        return;
    }

    ccManager->loadLayout (itemId - 1);
}

void PluginFooterComponent::saveLayoutTo (const juce::File& file)
{
    if (ccManager == nullptr)
        return;

    const auto error = ccManager->saveLayout (file.getFullPathName());

    // saveLayout reports failure as a text; an empty one means success.
    if (error.isNotEmpty())
        showFailure ("Layout not saved", error);
}

void PluginFooterComponent::importLayoutFrom (const juce::File& file)
{
    if (ccManager == nullptr)
        return;

    const auto result = ccManager->importLayoutFile (file);

    if (result.failed())
        showFailure ("Layout not imported", result.getErrorMessage());
}

void PluginFooterComponent::showFailure (const juce::String& title, const juce::String& message)
{
    // The empty callback means that nothing follows the OK. Without an alert manager the message
    // is not shown.
    if (alertManager != nullptr)
        alertManager->showAlertWithButtons (title, message, {}, { "OK" });
}

// Layout and look -----------------------------------------------------------------------------

void PluginFooterComponent::paint (juce::Graphics& g)
{
    HeaderComponent_LookAndFeel::drawStrip (g, getLocalBounds(), false);

    const auto drawIcon = [&] (juce::Drawable* icon, juce::Slider& slider)
    {
        if (icon != nullptr && slider.isVisible())
        {
            const auto s = slider.getHeight();
            // The icon is a square as high as the slider, 4 to its left, inset by a sixth. A
            // slider at x = 200 and 24 high puts the square at 172 and leaves 16 by 16 for the
            // drawing. resized keeps that room free.
            icon->drawWithin (g, juce::Rectangle<int> (slider.getX() - s - 4, slider.getY(), s, s).reduced (s / 6).toFloat(),
                              juce::RectanglePlacement::centred, 1.0f);
        }
    };
    drawIcon (tuningIcon.get(), tuningSlider);
    drawIcon (tempoIcon.get(), tempoSlider);
}

void PluginFooterComponent::resized()
{
    const auto h = getHeight();
    // Sizes derive from the height: 32 gives a pad of 4 and a square of 24, so undo starts at x =
    // 8 and a slider is 72 wide.
    const auto pad = juce::jmax (2, h / 8);
    auto area = getLocalBounds().reduced (pad * 2, pad);
    const auto square = area.getHeight();

    undoButton->setBounds (area.removeFromLeft (square));
    area.removeFromLeft (pad);
    redoButton->setBounds (area.removeFromLeft (square));
    area.removeFromLeft (pad * 6);

    referenceToneButton->setBounds (area.removeFromLeft (square * 2));
    // The gap is wider than the icon that paint draws in front of the tuning slider; the tempo
    // slider gets a similar one.
    area.removeFromLeft (square + pad * 2);
    tuningSlider.setBounds (area.removeFromLeft (square * 3));

    if (showTempo)
    {
        area.removeFromLeft (square + pad * 6);
        tempoSlider.setBounds (area.removeFromLeft (square * 3));
    }

    const auto textButton = [&] (juce::TextButton& b, int widthInSquares)
    {
        // Taken from the right edge, so the first call lands outermost: learn, then clear, save
        // and layouts towards the middle. Hidden buttons get bounds too, which lets
        // updateLearnControls show them without a new layout.
        b.setBounds (area.removeFromRight (square * widthInSquares).reduced (0, pad / 2));
        area.removeFromRight (pad * 2);
    };
    textButton (learnButton, 3);
    textButton (clearButton, 3);
    textButton (saveLayoutButton, 3);
    textButton (layoutsButton, 3);
}

} // namespace core_forms
} // namespace korvane::gui
