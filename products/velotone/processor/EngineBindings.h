#pragma once

#include "velotone/engine/EngineParameters.h"

#include "core/bindings/StaticParameter.h"
#include "core/processing/AudioProcessorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace velotone
{

class PlaybackEngine;

/** The host parameters of the engine's table, for the value-tree state. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** The bindings of the engine's host parameters: a change made on the message thread is
    queued (one queue of 8192 parameter pointers) and handed to the engine at the start of the
    next block on the audio thread, so the engine's settings are only ever touched there.

    Built on the message thread; processQueuedParameters() runs on the audio thread and
    allocates nothing. */
class EngineBindings final : public korvane::AudioProcessorBase
{
public:
    EngineBindings (juce::AudioProcessorValueTreeState& state, PlaybackEngine& engine);

    /** Gives the engine every parameter's present value; message thread, audio stopped. */
    void pushAllValues();

private:
    PlaybackEngine& engine;
    std::array<korvane::StaticParameter, engineParameterCount> bindings;
};

} // namespace velotone
