#pragma once

#include "dunmoor/editor/AlertManager.h"
#include "dunmoor/editor/ExtendedPanel.h"
#include "dunmoor/editor/MainPanel.h"
#include "dunmoor/editor/PluginFrame.h"
#include "gui/forms/TooltipHandler.h"
#include "gui/shared/TranslucentOverlay.h"
#include "upb/PatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class ImageLoader;
}

namespace Dunmoor::Panels
{

/** The whole interface at its design size (2600 x 1172 or 2600 x 1396): frame, patch browser,
    main and extended panels, background, tips, alerts and the dimming behind an open browser.
    The editor scales it to the window. It follows the user settings (view, modifiers, tip
    time-out, macro help) and the instance's browser visibility. Message thread. */
class PluginPanel : public juce::Component,
                    private juce::ValueTree::Listener,
                    private korvane::upb::PatchManager::Listener
{
public:
    static inline const juce::String macroHelpText { "-Click and drag to adjust macro amount" };

    explicit PluginPanel (DunmoorAudioProcessor& processor);
    ~PluginPanel() override;

    /** Switches the view and sizes the enclosing editor for it at the stored scale; nothing
        (not even the view) when the panel is not inside an editor. */
    void setExtendedMode (bool extended);

    /** Hands the editor's scale to the parts that build pop-ups of their own. */
    void onTransformChanged (const juce::AffineTransform& transform);

    /** The notification shown after a macro was dropped on a knob, when the user wants it. */
    void showMacroHelperMessage();

    Components::PluginFrame& getFrame() noexcept             { return frame; }
    Components::PatchBrowser& getPatchBrowser() noexcept     { return patchBrowser; }
    MainPanel& getMainPanel() noexcept                       { return mainPanel; }
    ExtendedPanel& getExtendedPanel() noexcept               { return extendedPanel; }
    juce::ImageComponent& getBackground() noexcept           { return background; }
    korvane::gui::TranslucentOverlay& getOverlay() noexcept  { return overlay; }
    korvane::gui::TooltipHandler& getTooltipHandler() noexcept { return tooltipHandler; }
    Dunmoor::AlertManager& getAlertManager() noexcept        { return alertManager; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void patchLoaded() override;
    juce::String macroModifierName { "Right" };
    DunmoorAudioProcessor& processor;
    juce::ValueTree userSettings;
    juce::ValueTree perInstanceSettings;
    Dunmoor::AlertManager alertManager;
    Components::PluginFrame frame;
    Components::PatchBrowser patchBrowser;
    MainPanel mainPanel;
    ExtendedPanel extendedPanel;
    juce::ImageComponent background;
    std::unique_ptr<Dunmoor::ImageLoader> imageLoader;
    juce::TooltipWindow tooltipWindow;
    korvane::gui::TooltipHandler tooltipHandler;
    korvane::gui::TranslucentOverlay overlay { 0.4f, 33.0f };
    bool extendedView = false; // the view last set; the panel starts at the normal view's size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginPanel)
};

} // namespace Dunmoor::Panels
