#pragma once

#include "core/macros/MacroProcessorParameter.h"
#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "support/MouseEvents.h"
#include "support/TestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::test
{

/** The parameters the GUI tests bind to: "FilterFrequency" (20-20000, default 1000, lockable),
    "Level" (0-1), "Steps" (0-100 in whole steps), "DelaySync" (on/off) and the macros "macro1"
    and "macro2", on a state with an undo manager. */
class GuiTestProcessor : public StubProcessor
{
public:
    GuiTestProcessor() : state (*this, &undoManager, "PARAMETERS", makeLayout (undoManager))
    {
        // What the macro manager does in a product: mapped parameters are looked up here.
        macro ("macro1").valueTreeState = &state;
        macro ("macro2").valueTreeState = &state;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }

    MacroProcessorParameter& macro (const juce::String& id)
    {
        return *dynamic_cast<MacroProcessorParameter*> (state.getParameter (id));
    }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState state;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (juce::UndoManager& undo)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<ProcessorParameterFloat> ("FilterFrequency", "Filter Frequency",
                                                               juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f, "Hz"));
        layout.add (std::make_unique<ProcessorParameterFloat> ("Level", "Level", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        layout.add (std::make_unique<ProcessorParameterFloat> ("Steps", "Steps", juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<ProcessorParameterBool> ("DelaySync", "Delay Sync", false));
        layout.add (std::make_unique<MacroProcessorParameter> ("macro1", "Macro 1", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        layout.add (std::make_unique<MacroProcessorParameter> ("macro2", "Macro 2", juce::NormalisableRange<float> (0.0f, 1.0f), 0, &undo));
        return layout;
    }
};

/** The colour of one pixel of a component rendered at scale 1. */
inline juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
}

} // namespace korvane::test
