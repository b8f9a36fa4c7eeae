#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/shared/DrawableButton.h"
#include "tarnex/framework/gui/HeaderComponent_LookAndFeel.h"
#include "tarnex/panels/displays/Tarnex_Parameter_Display.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace Tarnex
{

class Tarn_PatchBrowser;

/** The strip along the top of Tarnex's editor: the parameter display's place, Browse and Save,
    favourite, previous and next patch, settings and the extend button at the right.

    Browse and Save show and hide the browser, on its library or its save panel, through
    "isBrowserVisible" of the state tree (processor data); Ctrl-clicking Save quick-saves. Once
    bound, the browser's Close and Init Patch close it through the same key. The extend button
    writes "isExtended" there through the undo manager, so undo switches the view back. A
    mouse-down on a modulatable knob anywhere in the instrument panel selects it as
    cross-modulation destination. Message thread; the state tree's "GlobalTempo", written
    elsewhere, is ignored. */
class Tarn_PluginHeaderComponent : public juce::Component,
                                   private juce::ValueTree::Listener,
                                   private KVJuce_UniversalPatchManager::Listener
{
public:
    explicit Tarn_PluginHeaderComponent (juce::AudioProcessorValueTreeState& state);
    ~Tarn_PluginHeaderComponent() override;

    void setPerInstanceSettingsTree (juce::ValueTree& tree);
    void setPatchBrowser (Tarn_PatchBrowser* browser);
    void setPatchManager (KVJuce_UniversalPatchManager* manager);

    /** The patch name and the values of controls as they change, left of the buttons. */
    Tarnex_Parameter_Display& getDisplay() noexcept { return display; }

    std::function<void()> onSettingsClicked;

    juce::Button& getExtendButton() noexcept    { return *extendButton; }
    juce::Button& getBrowseButton() noexcept    { return browseButton; }
    juce::Button& getSaveButton() noexcept      { return saveButton; }
    juce::Button& getFavouriteButton() noexcept { return *favouriteButton; }
    juce::Button& getSettingsButton() noexcept  { return *settingsButton; }
    juce::Button& getPreviousButton() noexcept  { return *previousButton; }
    juce::Button& getNextButton() noexcept      { return *nextButton; }

    /** The modulatable knob last pressed, null when none. */
    juce::Slider* getSelectedSlider() const noexcept { return selectedSlider.getComponent(); }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void patchLoaded (KVJuce_UniversalPatchManager*) override;
    void showBrowserState();
    void setBrowserVisible (bool visible);
    void onFavouriteButtonClicked();

    juce::AudioProcessorValueTreeState& parameterState;
    korvane::gui::HeaderComponent_LookAndFeel lookAndFeel;
    juce::ValueTree stateTree;
    juce::ValueTree currentPatch;
    Tarn_PatchBrowser* browser = nullptr;
    KVJuce_UniversalPatchManager* patchManager = nullptr;

    Tarnex_Parameter_Display display;
    juce::TextButton browseButton { "Browse" }, saveButton { "Save" };
    std::unique_ptr<korvane::gui::DrawableButton> favouriteButton, previousButton, nextButton, settingsButton, extendButton;
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoArea;
    juce::Component::SafePointer<juce::Slider> selectedSlider;
    bool extended = true;

    JUCE_DECLARE_NON_COPYABLE (Tarn_PluginHeaderComponent)
};

} // namespace Tarnex
