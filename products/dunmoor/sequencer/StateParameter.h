#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

namespace Dunmoor::Stages
{

/** One "SEQUENCER_STATE" property that the audio thread follows.

    The message thread stores the value before it raises `changed`; the audio thread clears
    `changed` before it reads the value, so the latest value is applied exactly once.
*/
struct StateParameter
{
    std::atomic<bool> changed { false };
    std::function<void (float)> callback;
    std::atomic<float> value { 0.0f };
    juce::Identifier key;
    /** Set by the sequencer panel's padlock (message thread): the tree may not change the key. */
    bool locked = false;
    /** 0..15 for a step record, -1 for a range record. */
    int step = -1;
};

} // namespace Dunmoor::Stages
