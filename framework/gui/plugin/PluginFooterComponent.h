#pragma once

#include "gui/family/CoreForms.h"
#include "gui/plugin/HeaderComponent_LookAndFeel.h"
#include "gui/shared/DrawableButton.h"
#include "gui/shared/Resources.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvane
{
class MidiCCManager;
}

namespace korvane::gui
{
class AlertManager;

inline namespace core_forms
{

/** The strip along the bottom of an instrument: undo and redo on the parameter state's undo
    manager, the reference-tone switch with its tuning, the tempo, and MIDI learn.

    "Assign CC" switches learning on and off by writing the map's "learn" through the map's
    undo manager, one transaction per click, and follows "learn" silently. While learning,
    "Clear CC" (which asks first) and the layout buttons show: "Layouts" loads a saved ".kvcc"
    layout or imports one, "Save Layout" saves the map as one; a failure shows its error text
    through the alert manager. With showTempo false the tempo slider is left out (the host's
    tempo rules). Message thread. */
class PluginFooterComponent : public juce::Component,
                              public juce::ValueTree::Listener,
                              private juce::ChangeListener
{
public:
    PluginFooterComponent (juce::AudioProcessorValueTreeState& state, bool showTempo, ResourceLookup resources = {});
    ~PluginFooterComponent() override;

    void setMidiCCManager (MidiCCManager* manager, AlertManager* alerts);

    /** Called with the reference-tone switch's new state after a click. */
    virtual void referenceToneToggled (bool isOn) { juce::ignoreUnused (isOn); }

    // Layouts: what the menu and the file choosers lead to.
    juce::PopupMenu createLayoutMenu() const;
    void handleLayoutMenuResult (int itemId);
    void saveLayoutTo (const juce::File& file);
    void importLayoutFrom (const juce::File& file);
    static constexpr int importItem = 1000;
    static constexpr int saveItem = 1001;

    juce::Button& getUndoButton() noexcept           { return *undoButton; }
    juce::Button& getRedoButton() noexcept           { return *redoButton; }
    juce::Button& getReferenceToneButton() noexcept  { return *referenceToneButton; }
    juce::TextButton& getLearnButton() noexcept      { return learnButton; }
    juce::TextButton& getClearButton() noexcept      { return clearButton; }
    juce::TextButton& getLayoutsButton() noexcept    { return layoutsButton; }
    juce::TextButton& getSaveLayoutButton() noexcept { return saveLayoutButton; }
    juce::Slider& getTuningSlider() noexcept         { return tuningSlider; }
    juce::Slider& getTempoSlider() noexcept          { return tempoSlider; }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::AudioProcessorValueTreeState& state;
    HeaderComponent_LookAndFeel lookAndFeel;

private:
    void showFailure (const juce::String& title, const juce::String& message);
    void updateUndoButtons();
    void updateLearnControls();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    std::unique_ptr<DrawableButton> undoButton, redoButton, referenceToneButton;
    std::unique_ptr<juce::Drawable> tuningIcon, tempoIcon;
    juce::Slider tuningSlider, tempoSlider;
    juce::TextButton learnButton { "Assign CC" }, clearButton { "Clear CC" }, layoutsButton { "Layouts" }, saveLayoutButton { "Save Layout" };
    const bool showTempo;

    MidiCCManager* ccManager = nullptr;
    AlertManager* alertManager = nullptr;
    juce::ValueTree map;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFooterComponent)
};

} // namespace core_forms
} // namespace korvane::gui
