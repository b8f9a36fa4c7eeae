#pragma once

#include "dunmoor/parameters/Parameters.h"

#include "core/tempo/TimeUnit.h"
#include "support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace dunmoor_test
{

/** A processor owning Dunmoor's parameter set and the three tempo units, as the plug-in does:
    cross-modulation (the one the parameter set reads), delay and LFO. */
class ParameterSetProcessor : public korvane::test::StubProcessor
{
public:
    ParameterSetProcessor() : parameters (&xmodUnit, *this, &undoManager) {}

    juce::AudioProcessorValueTreeState& state() { return parameters.getValueTreeState(); }
    juce::RangedAudioParameter* parameter (const juce::String& id) { return state().getParameter (id); }

    /** Sets a parameter in range units, as the host would (on the message thread). */
    void set (const juce::String& id, float value)
    {
        auto* p = parameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float plain (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    std::array<korvane::ohm::mppi::TimeUnit, 3> tempoUnits;
    korvane::ohm::mppi::TimeUnit& xmodUnit = tempoUnits[0];
    korvane::ohm::mppi::TimeUnit& lfoUnit = tempoUnits[2];
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
};

} // namespace dunmoor_test
