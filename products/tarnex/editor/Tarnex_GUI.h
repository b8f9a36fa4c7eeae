#pragma once

#include "gui/shared/TranslucentOverlay.h"
#include "tarnex/browser/Tarn_PatchBrowser.h"
#include "tarnex/editor/Tarnex_Sections.h"
#include "tarnex/framework/gui/ShadowImageComponent.h"

#include <functional>
#include <memory>

namespace Tarnex
{

/** The instrument panel between header and footer: the effects and cross-modulation strip
    over the main section (the strip hides in the collapsed view), the patch browser with its
    shadow and dimming, the background image, and the five keyboard commands.

    Follows "isExtended", "isSequencerVisible" and "isBrowserVisible" of processor data and
    "upbFontSize" of the user settings. Message thread; "GlobalTempo", which may change on
    another thread, is ignored. */
class Tarnex_GUI : public Tarnex_GUI_Base,
                   private juce::ValueTree::Listener,
                   public juce::ApplicationCommandTarget
{
public:
    enum CommandIDs
    {
        openSettings = 1,
        previousPatch,
        nextPatch,
        showExtendedPanel,
        showCCMap
    };

    Tarnex_GUI (juce::AudioProcessorValueTreeState& state, TarnexAudioProcessor& processor,
                std::shared_ptr<juce::ValueTree> userSettings, korvane::gui::KVJuce_UPB_AlertManager* alertManager);
    ~Tarnex_GUI() override;

    std::function<void()> openSettingsAction;

    void toggleExtendCollapseView (bool extended);
    juce::Rectangle<int> getAlertBounds() const;

    Tarn_PatchBrowser& getPatchBrowser() noexcept            { return patchBrowser; }
    Tarnex_FX_XMod_Section& getEffectsSection() noexcept     { return effectsSection; }
    Tarnex_Main_Section& getMainSection() noexcept           { return mainSection; }
    const juce::Component& getDimmingOverlay() const noexcept { return dimmingOverlay; }
    const juce::Image& getBackgroundImage() const noexcept   { return backgroundImage; }

    void resized() override;
    void paint (juce::Graphics&) override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void loadBackground (bool sequencerVisible);

    TarnexAudioProcessor& processor;
    juce::ValueTree& processorData;
    std::shared_ptr<juce::ValueTree> userSettings;
    Tarnex_FX_XMod_Section effectsSection;
    Tarnex_Main_Section mainSection;
    Tarn_PatchBrowser patchBrowser;
    korvane::gui::ShadowImageComponent browserShadow;
    korvane::gui::TranslucentOverlay dimmingOverlay { 0.4f, 0.0f };
    korvane::gui::KVJuce_UPB_AlertManager* alertManager;
    juce::Image backgroundImage;
    bool extended = false;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_GUI)
};

} // namespace Tarnex
