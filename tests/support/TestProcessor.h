#pragma once

#include "core/parameters/SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::test
{

/** A juce::AudioProcessor that does nothing: the base for fixtures that own a value-tree state. */
using StubProcessor = SilentProcessor;

/** The smallest processor that owns a value-tree state, for parameters under test. */
class TestProcessor : public StubProcessor
{
public:
    explicit TestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout,
                            juce::UndoManager* undo = nullptr)
        : state (*this, undo, "PARAMETERS", std::move (layout))
    {
    }

    float normalised (const juce::String& id) { return state.getParameter (id)->getValue(); }
    float plain (const juce::String& id) { return state.getRawParameterValue (id)->load(); }

    juce::AudioProcessorValueTreeState state;
};

} // namespace korvane::test
