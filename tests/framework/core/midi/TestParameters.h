/*
 * Gives the MIDI tests a processor with four ordinary parameters and an undo manager, so that they
 * can bind controllers without a real plugin.
 */
#pragma once

#include "support/TestProcessor.h"

namespace korvane::test
{

/** A processor that only owns a value-tree state of plain JUCE parameters:
    "FilterFrequency" 20-20000 Hz, "Resonance" 0-1, "Switch" (on/off) and "Pan" -1 to 1. */
class ParameterHolder : public TestProcessor
{
public:
    // The base class is constructed before undoManager, so its constructor may take the address
    // but must not use the object yet.
    ParameterHolder() : TestProcessor (createLayout(), &undoManager) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "FilterFrequency", 1 }, "Filter Frequency",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Resonance", 1 }, "Resonance",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.3f));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Switch", 1 }, "Switch", false));
        // The default lies off centre on purpose of the checks: a controller that moves Pan to 0.0
        // causes a visible change from 0.2, which is 0.6 normalised.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Pan", 1 }, "Pan",
                                                                 juce::NormalisableRange<float> (-1.0f, 1.0f), 0.2f));
        return layout;
    }

    juce::UndoManager undoManager;
};

} // namespace korvane::test
