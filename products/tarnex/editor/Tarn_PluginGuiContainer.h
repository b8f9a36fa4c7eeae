#pragma once

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/plugin/PluginFrameComponent.h"
#include "tarnex/editor/Tarn_PluginFooterComponent.h"
#include "tarnex/editor/Tarn_PluginHeaderComponent.h"
#include "tarnex/editor/Tarnex_GUI.h"
#include "tarnex/framework/gui/PluginSettingsDialogue.h"
#include "tarnex/framework/listeners/KV_ValueTreeListener.h"

#include <memory>
#include <vector>

namespace Tarnex
{

class TarnexAudioProcessor;

/** The frame with header and footer. */
class Tarn_PluginFrame final
    : public korvane::gui::PluginFrameComponent<Tarn_PluginHeaderComponent, Tarn_PluginFooterComponent>
{
public:
    explicit Tarn_PluginFrame (juce::AudioProcessorValueTreeState& state);
};

/** The editor's content at design size: the frame, the instrument panel between its strips,
    the alert manager and the settings window. Switches between the extended view (2579 by
    1608) and the collapsed one (the main section with the strips) when "isExtended" of
    processor data changes, resizing the editor to keep its width. Message thread. */
class Tarn_PluginGuiContainer : public juce::Component,
                                private juce::ValueTree::Listener
{
public:
    Tarn_PluginGuiContainer (TarnexAudioProcessor& processor, juce::AudioProcessorEditor& editor);
    ~Tarn_PluginGuiContainer() override;

    void setExtendedView (bool extended);

    /** Opens the settings window, or closes it when it is showing. */
    void openSettings();
    static std::vector<korvane::gui::PluginSettingsComponent::Setting> buildSettingsList();
    juce::DialogWindow* getSettingsWindow() const noexcept { return settingsWindow.get(); }

    Tarn_PluginFrame& getFrame() noexcept                  { return frame; }
    Tarnex_GUI& getInstrumentPanel() noexcept              { return instrumentPanel; }
    korvane::gui::KVJuce_UPB_AlertManager& getAlertManager() noexcept    { return alertManager; }
    juce::Point<int> getMaximumSize() const noexcept       { return maximumSize; }

    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void layOut (juce::Rectangle<int> area);
    void updateAlertArea();
    void confirmClearMappings();

    TarnexAudioProcessor& processor;
    juce::AudioProcessorEditor& editor;
    juce::ValueTree& processorData;
    std::shared_ptr<juce::ValueTree> userSettings;
    Tarn_PluginFrame frame;
    Tarnex_GUI instrumentPanel;
    std::unique_ptr<juce::DialogWindow> settingsWindow;
    KV_ValueTreeListener userSettingsWatcher;
    korvane::gui::KVJuce_UPB_AlertManager alertManager { this };
    juce::Point<int> maximumSize;

    JUCE_DECLARE_NON_COPYABLE (Tarn_PluginGuiContainer)
};

} // namespace Tarnex
