#pragma once

#include "fonts/EmbeddedFonts.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "tarnex/editor/Tarn_PluginGuiContainer.h"
#include "tarnex/tips/TarnexTooltipHandler.h"
#include "tarnex/tips/TooltipLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Tarnex
{

class TarnexAudioProcessor;

/** The editor's look: the process-wide default while an editor is open, dark pop-up menus.
    As the default it is what juce::Font asks for faces by name, so it resolves the embedded
    ones ("Oswald", "Sintony", ...) that the browser and the forms name. */
class Tarnex_LookAndFeel final : public korvane::fonts::WithEmbeddedFonts<juce::LookAndFeel_V4>
{
public:
    Tarnex_LookAndFeel();
};

/** Tarnex's editor window: the container at design size (the background's size with both
    strips, 2579 by 1608 when the background cannot be read), scaled uniformly to the window,
    which keeps the design aspect and is stored per user ("width", "height") once the first
    size has been applied. Owns the look-and-feels, the commands and the value tips. In the
    AAX wrapper it selects the default patch when none is current. Message thread. */
class TarnexAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::DragAndDropContainer,
                                   private juce::ValueTree::Listener
{
public:
    explicit TarnexAudioProcessorEditor (TarnexAudioProcessor& processor);
    ~TarnexAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    juce::Point<float> getDesignSize() const noexcept     { return designSize; }
    const juce::AffineTransform& getEditorTransform() const noexcept { return editorTransform; }
    Tarn_PluginGuiContainer& getContainer() noexcept      { return container; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    Tarnex_TooltipHandler& getTooltipHandler() noexcept   { return tooltipHandler; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void selectDefaultPatchInAax();

    juce::AffineTransform editorTransform;
    korvane::gui::KVJuce_UPB_LookAndFeel browserLookAndFeel;
    Tarnex_LookAndFeel mainLookAndFeel;

    /** Makes the main look the default before any part is built, so that fonts measured while
        building already find the embedded faces; faces found by name before are forgotten. */
    struct DefaultLook
    {
        explicit DefaultLook (juce::LookAndFeel& look)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&look);
            juce::Typeface::clearTypefaceCache();
        }
    } defaultLook { mainLookAndFeel };

    TarnexAudioProcessor& tarnex;
    juce::AudioProcessorValueTreeState& parameterState;
    std::shared_ptr<juce::ValueTree> userSettings;
    bool initialised = false;
    juce::Image backgroundImage;
    juce::Point<float> designSize;
    juce::ApplicationCommandManager commandManager;
    Tarn_PluginGuiContainer container;
    Tarnex_TooltipLookAndFeel tooltipLookAndFeel;
    juce::TooltipWindow tooltipWindow { this };
    Tarnex_TooltipHandler tooltipHandler;
    juce::Component* keyListenerOwner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TarnexAudioProcessorEditor)
};

} // namespace Tarnex
