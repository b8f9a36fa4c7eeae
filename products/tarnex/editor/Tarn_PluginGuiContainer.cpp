/*
 * Builds the editor's content, wires header, footer and panel to the processor, and switches
 * between the extended and the collapsed view. The constructor hands the trees and managers to the
 * strips, then installs the callbacks that write back to them. Property changes return through the
 * listener, which moves the tuning slider or calls setExtendedView; that lays out the children
 * first and then gives the editor a matching size. User settings may be null, in which case tuning
 * changes are not stored.
 */
#include "tarnex/editor/Tarn_PluginGuiContainer.h"

#include "tarnex/editor/EditorSizing.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

namespace Tarnex
{
namespace
{
const juce::Identifier isExtendedId { "isExtended" }, globalTuningId { "GlobalTuning" }, globalTempoId { "GlobalTempo" };
} // namespace

Tarn_PluginFrame::Tarn_PluginFrame (juce::AudioProcessorValueTreeState& state) : PluginFrameComponent (state)
{
    // Besides a double click, a single click with Alt held resets the slider, to 440 for tuning
    // and 120 for tempo.
    getFooter().getTuningSlider().setDoubleClickReturnValue (true, 440.0, juce::ModifierKeys::altModifier);
    getFooter().getTempoSlider().setDoubleClickReturnValue (true, 120.0, juce::ModifierKeys::altModifier);
}

Tarn_PluginGuiContainer::Tarn_PluginGuiContainer (TarnexAudioProcessor& owner, juce::AudioProcessorEditor& ownerEditor)
    : processor (owner),
      editor (ownerEditor),
      processorData (owner.getProcessorData()),
      userSettings (owner.getUserState()),
      frame (owner.getValueTreeState()),
      instrumentPanel (owner.getValueTreeState(), owner, owner.getUserState(), &alertManager)
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a primary display the limits come from a 1280 by 800 area, so the widest editor is
    // 1241, or 1177 in Reaper.
    const auto userArea = main != nullptr ? main->userArea : juce::Rectangle<int> { 0, 0, 1280, 800 };
    maximumSize = EditorSizing::maximumSizeFor (userArea, juce::PluginHostType().isReaper());

    processorData.addListener (this);

    if (userSettings != nullptr)
        userSettings->addListener (this);

    auto& header = frame.getHeader();
    // Must come before setPatchBrowser, which reads the browser's visibility and font scale from
    // this tree.
    header.setPerInstanceSettingsTree (processorData);
    header.setPatchBrowser (&instrumentPanel.getPatchBrowser());
    header.onSettingsClicked = [this] { openSettings(); };
    header.setPatchManager (&owner.getPatchManager());

    auto& footer = frame.getFooter();
    footer.setMidiCCManager (&owner.getControllerManager());
    // This installs the footer's own value callbacks. Those set below replace them, so it has to
    // run first; otherwise tuning would go to processor data and not to the user settings.
    footer.setProcessorProperties (processorData);
    footer.getTempoSlider().setRange (0.0, 200.0, 1.0);
    footer.getTuningSlider().setRange (430.0, 450.0, 1.0);
    // Tempo per instance, tuning per user.
    footer.getTempoSlider().onValueChange = [this]
    {
        processorData.setProperty (globalTempoId, frame.getFooter().getTempoSlider().getValue(), nullptr);
    };
    footer.getTuningSlider().onValueChange = [this]
    {
        if (userSettings != nullptr)
            userSettings->setProperty (globalTuningId, frame.getFooter().getTuningSlider().getValue(), nullptr);
    };
    footer.getClearButton().onClick = [this] { confirmClearMappings(); };

    addAndMakeVisible (frame);
    // Added after the frame, which covers the whole area, so that the panel lies in front of it.
    addAndMakeVisible (instrumentPanel);
    // The flag includes nested children, so the header's mouseDown sees clicks on sliders anywhere
    // in the panel.
    instrumentPanel.addMouseListener (&header, true);
    instrumentPanel.openSettingsAction = [this] { openSettings(); };

    userSettingsWatcher.onPropertyChanged = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        if (property == isExtendedId)
            setExtendedView ((bool) tree[property]);
    };
    userSettingsWatcher.watch (userSettings);
}

Tarn_PluginGuiContainer::~Tarn_PluginGuiContainer()
{
    userSettingsWatcher.watch (nullptr);
    instrumentPanel.removeMouseListener (&frame.getHeader());
    // Listeners are held by the ValueTree object itself, and this one belongs to the processor, so
    // a listener left behind would dangle once the container is gone.
    processorData.removeListener (this);

    if (userSettings != nullptr)
        userSettings->removeListener (this);
}

void Tarn_PluginGuiContainer::layOut (juce::Rectangle<int> area)
{
    frame.setBounds (area);
    // The header takes its height first, the footer what is left, the panel the rest, so no height
    // turns negative. An area 1608 high leaves 1495 for the panel; one 100 high gives 73, 27 and
    // 0.
    const auto h = juce::jmin (area.getHeight(), EditorSizing::headerHeight);
    const auto f = juce::jmin (area.getHeight() - h, EditorSizing::footerHeight);
    instrumentPanel.setBounds (area.getX(), area.getY() + h, area.getWidth(), area.getHeight() - h - f);
}

void Tarn_PluginGuiContainer::resized()
{
    layOut (getLocalBounds());
    updateAlertArea();
}

void Tarn_PluginGuiContainer::updateAlertArea()
{
    // The panel gives the area in its own coordinates; the alerts are this component's children.
    alertManager.setAlertArea (getLocalArea (&instrumentPanel, instrumentPanel.getAlertBounds()));
    alertManager.updateAlertBounds();
}

void Tarn_PluginGuiContainer::setExtendedView (bool extended)
{
    auto& main = instrumentPanel.getMainSection();
    // Taken as a copy before anything moves, because the collapsed shape is read from the main
    // section's present bounds. The container itself is not resized here, so its local bounds
    // still give the full area when the view is extended again.
    const auto target = extended ? getLocalBounds()
                                 : juce::Rectangle<int> (main.getX(), 0, main.getWidth(), main.getHeight() + EditorSizing::stripsHeight);

    layOut (target);
    instrumentPanel.toggleExtendCollapseView (extended);

    auto* constrainer = editor.getConstrainer();

    // Set before the size, so the constrainer already holds the new shape when the editor takes
    // it. The height test avoids a division by zero.
    if (constrainer != nullptr && target.getHeight() > 0)
        constrainer->setFixedAspectRatio (juce::jmax (0.0, (double) target.getWidth() / target.getHeight()));

    // The editor's width over the design width scales the target. With an editor 1290 wide the
    // scale is about 0.5002: a main section of 2579 by 1120 plus 113 for the strips gives 1290 by
    // 617, and the full 1608 gives 804.
    const auto scaled = target.toFloat().transformedBy (juce::AffineTransform::scale (
        EditorSizing::scaleFor ((float) editor.getWidth(), EditorSizing::defaultDesignWidth)));
    editor.setSize (juce::roundToInt (scaled.getWidth()), juce::roundToInt (scaled.getHeight()));
    editor.setResizeLimits (EditorSizing::minimumWidth, EditorSizing::minimumHeight, maximumSize.x, maximumSize.y);
    updateAlertArea();
}

// Serves processor data and user settings alike, telling changes apart by property name only. The
// tuning slider is set without notification, so showing a value does not write it again.
void Tarn_PluginGuiContainer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return; // "GlobalTempo": the footer's

    if (property == isExtendedId)
        setExtendedView ((bool) tree[property]);
    else if (property == globalTuningId)
        frame.getFooter().getTuningSlider().setValue ((int) tree[property], juce::dontSendNotification);
}

std::vector<korvane::gui::PluginSettingsComponent::Setting> Tarn_PluginGuiContainer::buildSettingsList()
{
    // The order of the choices carries meaning: the header computes the font scale as upbFontSize
    // * 0.1 + 1, so 2 gives 1.2, which is the "120%" at position 2 counted from 0.
    return {
        { { "Off", "On" }, "Allow tail-off on host transport stop", "TailOffOnTransportStop" },
        { { "100%", "110%", "120%", "130%", "140%", "150%" }, "Patch browser font scale", "upbFontSize" },
        { { "1", "2", "3", "4", "5" }, "Tooltip timeout length (seconds)", "TimeoutLength" },
        { { "Low", "Medium", "High", "Off" }, "Mod wheel sensitivity", "modWheelSensitivity" },
        { { "Cycle", "Daw", "Key", "Latch" }, "Default sequencer mode", "PreferredDefaultSequencerMode" },
    };
}

void Tarn_PluginGuiContainer::openSettings()
{
    if (settingsWindow != nullptr && settingsWindow->isShowing())
    {
        // Closing only hides the window. It stays owned here until the next opening builds a new
        // one and replaces it.
        settingsWindow->closeButtonPressed();
        return;
    }

    auto dialogue = std::make_unique<korvane::gui::PluginSettingsDialogue> (userSettings, buildSettingsList(), processor, "1.0.1");
    dialogue->setSize (600, 700);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Settings";
    options.dialogBackgroundColour = dialogue->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // The window takes over the content, and the local pointer is null from here on, so the
    // background colour has to be read before this.
    options.content.setOwned (dialogue.release());
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    // create() leaves ownership with the caller and starts no modal state, so the instrument stays
    // usable while the settings are open.
    settingsWindow.reset (options.create());
    settingsWindow->setVisible (true);
}

void Tarn_PluginGuiContainer::confirmClearMappings()
{
    alertManager.createAndShowAlert (
        [this] (int result)
        {
            // Result 0 is "Yes", the first of the button names below; with another result the
            // mappings stay.
            if (result == 0)
                processor.getControllerManager().clearAllMappings();
        },
        "Clear MIDI CC Mappings",
        "Pressing Yes will reset every current CC assignment for every parameter. Are you sure you want to do this? "
        "If you want to remove specific CC assignments, we suggest you press Cancel and then double click on the control "
        "to reset individual assignments.",
        "Yes", "Cancel", {}, false, false);
}

} // namespace Tarnex
