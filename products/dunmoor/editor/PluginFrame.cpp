/*
 * Connects the plug-in's header and footer to the processor's settings and MIDI controller
 * manager, and opens the settings dialogue on request. The header's settings callback leads to
 * openSettingsDialog, which raises a dialogue already on screen or builds a new one from
 * buildSettingsList. The frame keeps the processor and the alert manager without owning them, so
 * both have to outlive it.
 */
#include "dunmoor/editor/PluginFrame.h"

#include "dunmoor/editor/AlertManager.h"
#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/resources/ResourceLookup.h"
#include "gui/plugin/PluginSettingsWindow.h"

namespace Dunmoor::Components
{

PluginFrame::PluginFrame (DunmoorAudioProcessor& owner, Dunmoor::AlertManager& alerts)
    : PluginFrameComponent (owner.getValueTreeStateRef()),
      processor (&owner),
      userSettings (owner.userSettings),
      alertManager (alerts)
{
    header.setPerInstanceSettingsTree (owner.perInstanceSettings);
    header.setGlobalSettingsTree (userSettings);
    header.onSettings = [this] { openSettingsDialog(); };
    // The footer receives plain pointers, so neither manager may be destroyed while the footer can
    // still use them.
    footer.setMidiCCManager (&owner.getMidiCCManager(), &alertManager);
}

PluginFrame::~PluginFrame() = default;

std::vector<korvane::gui::PluginSettingsComponent::Setting> PluginFrame::buildSettingsList()
{
    namespace ids = SettingsIds;
    // Both lists serve several settings, so changing the order or number of their options affects
    // every row that uses them.
    const juce::StringArray offOn { "Off", "On" };
    const juce::StringArray modifiers { "Ctrl", "Right-click", "Alt" };

    // The order of the choices matters where a setting is stored as an index. For the tooltip
    // time-out, index 2 is the choice "3", which tooltipTimeoutMs turns into 3000 ms; a sixth
    // choice would also need a higher limit there.
    return {
        { offOn, "Allow tail-off on host transport stop", ids::tailOffOnTransportStop },
        { { "8 (Better quality)", "16", "32", "64 (Better performance)" }, "Maximum internal buffer size", ids::subBlockProcessingSize },
        { { "100%", "110%", "120%", "130%", "140%", "150%" }, "Patch browser font scale", ids::upbFontSize },
        { { "1", "2", "3", "4", "5" }, "Tooltip timeout length (seconds)", ids::timeoutLength },
        { modifiers, "Macro amount adjustment modifier", ids::macroAmountAdjustmentModifier },
        { offOn, "Show Macro Helper Message", ids::showMacroHelperMessage },
        { modifiers, "Smooth VCO tune adjustment modifier", ids::steppedVcoTuneModifier },
        { offOn, "Poly Pitch Bend", ids::polyPitchBend },
    };
}

void PluginFrame::openSettingsDialog()
{
    // Closing a JUCE dialogue window only hides it, so the pointer can outlive its use. A hidden
    // window is not shown again: a new one is built, and the reset below frees the old.
    if (dialogWindow != nullptr && dialogWindow->isVisible())
    {
        dialogWindow->toFront (true);
        return;
    }

    // The dialogue writes straight into the processor's user settings; in the standalone
    // program the device settings come below it.
    auto settings = std::make_shared<juce::ValueTree> (userSettings);
    auto dialogue = std::make_unique<korvane::gui::PluginSettingsWindow> (settings, buildSettingsList(), *processor,
                                                                         Dunmoor::getResourceLookup());

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Settings";
    options.dialogBackgroundColour = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // Ownership goes from the unique pointer to the options, and from there to the window that
    // create makes, which deletes the content with itself.
    options.content.setOwned (dialogue.release());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    // JUCE keeps the window on top while another window of the process is.
    dialogWindow.reset (options.create());
    // The create call returns a hidden window and starts no modal state, so it is shown here and
    // the editor stays usable beside it.
    dialogWindow->setVisible (true);
}

} // namespace Dunmoor::Components
