#pragma once

#include "gui/family/CoreForms.h"
#include "gui/shared/Display.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane
{
class MacroProcessorParameter;
}

namespace korvane::gui
{
inline namespace core_forms
{

/** Shows how many parameters a macro moves, kept up to date from its mapping tree. Its menu
    lists the mappings, each with "Remove", and "Remove All". Message thread. */
class Macro_Display : public Display,
                      private juce::ValueTree::Listener
{
public:
    enum MenuItem { removeAllItem = 1, firstRemoveItem = 100 };

    Macro_Display (juce::AudioProcessorValueTreeState& state, MacroProcessorParameter& macro, juce::ValueTree& perInstanceSettings);
    ~Macro_Display() override;

    juce::PopupMenu createMenu() const;

    /** A choice from createMenu(): removes one mapping or all of them. */
    void handleMenuResult (int itemId);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}

private:
    void refresh();
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { refresh(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { refresh(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override { refresh(); }

    juce::AudioProcessorValueTreeState& state;
    MacroProcessorParameter& macro;
    juce::ValueTree& perInstanceSettings;
    juce::ValueTree mappings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Macro_Display)
};

} // namespace core_forms
} // namespace korvane::gui
