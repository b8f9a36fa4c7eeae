#pragma once

#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/ToggleButtonAttachment.h"

#include "gui/forms/MidiMappable_GUI_Base.h"

#include <functional>
#include <memory>

namespace Dunmoor::Components
{

/** A two-frame image toggle (frame 1 = on), bound either to one value of a host parameter or
    to an integer property of a value tree (the padlocks and view switches of the per-instance
    settings). Clicking never toggles it by itself: the attachment, or the tree write, decides.
    Message thread. */
class ToggleButton : public juce::ToggleButton,
                     public juce::ValueTree::Listener,
                     public korvane::gui::MidiMappable_GUI_Base
{
public:
    ToggleButton (const juce::String& paramID, juce::AudioProcessorValueTreeState& state,
                  const juce::String& imageName, int index, bool radio);
    ToggleButton (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, const juce::String& imageName);
    ToggleButton (const juce::Identifier& key, juce::ValueTree* tree, const juce::String& imageName, int index, bool radio);
    ~ToggleButton() override;

    /** Called whenever the on state changes, however it changed: a click, the parameter, or a
        silent write of the tree property (a restored state, the editor's replay on opening). */
    std::function<void (bool)> onToggleStateChanged;

    bool isParameterBound() const noexcept { return attachment != nullptr; }
    /** Rebinds to another parameter of the same state; an ID it lacks keeps the old binding. */
    void setParameter (const juce::String& paramID) { bind (paramID); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void clicked() override;
    void buttonStateChanged() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void setMidiCCManager (korvane::MidiCCManager& manager) override;

private:
    void bind (const juce::String& paramID);

    juce::Identifier key;
    juce::ValueTree* tree = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    int index = 1;
    bool radio = false;
    std::unique_ptr<Attachments::ToggleButtonAttachment> attachment;
    FilmStrip strip;
    bool reportedState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};

} // namespace Dunmoor::Components
