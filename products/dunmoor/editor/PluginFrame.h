#pragma once

#include "dunmoor/editor/PluginFooter.h"
#include "dunmoor/editor/PluginHeader.h"
#include "gui/plugin/PluginFrameComponent.h"
#include "gui/plugin/PluginSettingsComponent.h"

#include <memory>
#include <vector>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class AlertManager;
}

namespace Dunmoor::Components
{

/** The header and footer around the panels, wired to the processor's settings, and the user
    settings dialogue behind the header's settings button (with the audio and MIDI
    devices in the standalone program). Message thread. */
class PluginFrame : public korvane::gui::PluginFrameComponent<PluginHeader, PluginFooter>
{
public:
    PluginFrame (DunmoorAudioProcessor& processor, Dunmoor::AlertManager& alerts);
    ~PluginFrame() override;

    /** The user settings the dialogue offers, in its order. */
    static std::vector<korvane::gui::PluginSettingsComponent::Setting> buildSettingsList();

    /** Opens the dialogue, or brings the open one to the front. */
    void openSettingsDialog();

    juce::DialogWindow* getSettingsWindow() const noexcept { return dialogWindow.get(); }

private:
    DunmoorAudioProcessor* processor;
    juce::ValueTree userSettings;
    Dunmoor::AlertManager& alertManager;
    std::unique_ptr<juce::DialogWindow> dialogWindow;

    JUCE_DECLARE_NON_COPYABLE (PluginFrame)
};

} // namespace Dunmoor::Components
