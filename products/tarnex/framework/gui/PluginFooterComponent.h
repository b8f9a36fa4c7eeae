#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/shared/DrawableButton.h"
#include "gui/shared/Resources.h"
#include "tarnex/framework/gui/HeaderComponent_LookAndFeel.h"
#include "tarnex/midi/MidiCCManagerDeclaration.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The strip along the bottom of Tarnex's editor: tuning and tempo knobs with their icons,
    undo and redo on the parameter state's undo manager, and MIDI learn.

    "CC" switches learning on and off by writing the map's "learn" through the parameter
    state's undo manager, so an undo ends learning again; "Clear" shows only while learning and
    removes every binding (the editor puts a confirmation in front of it). The tempo knob takes
    no clicks outside the standalone program: the host's tempo rules there. Message thread. */
class PluginFooterComponent : public juce::Component,
                              public juce::ValueTree::Listener
{
public:
    explicit PluginFooterComponent (juce::AudioProcessorValueTreeState& state, ResourceLookup resources = {});
    ~PluginFooterComponent() override;

    void setMidiCCManager (MidiCCManager* manager);

    juce::Slider& getTuningSlider() noexcept        { return tuningSlider; }
    juce::Slider& getTempoSlider() noexcept         { return tempoSlider; }
    juce::TextButton& getLearnButton() noexcept     { return learnButton; }
    juce::TextButton& getClearButton() noexcept     { return clearButton; }
    juce::Button* getUndoButton() const noexcept    { return undoButton.get(); }
    juce::Button* getRedoButton() const noexcept    { return redoButton.get(); }
    juce::Rectangle<int> getTempoIconArea() const noexcept { return tempoIconArea; }
    juce::Rectangle<int> getTuningIconBounds() const;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::AudioProcessorValueTreeState* const state;
    HeaderComponent_LookAndFeel lookAndFeel;

private:
    juce::Slider tuningSlider, tempoSlider;
    std::unique_ptr<juce::Drawable> tempoIcon;
    std::unique_ptr<DrawableButton> tuningIcon, undoButton, redoButton;
    juce::TextButton learnButton { "CC" }, clearButton { "Clear" };
    juce::Rectangle<int> tempoIconArea;

    MidiCCManager* ccManager = nullptr;
    juce::ValueTree map;

    JUCE_DECLARE_NON_COPYABLE (PluginFooterComponent)
};

} // namespace tarnex_forms
} // namespace korvane::gui
