#pragma once

#include "core/midi/ControllerLearnQueue.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace korvane
{

/** The tree side and the learn switch every controller map shares. The map is the tree
    "MIDICC" with one "MAPPING" child ("id", "cc") per binding and a "learn" switch: a change
    of a binding rebuilds the audio thread's snapshot, a change of "learn" starts or stops
    learning. While learning, the timer binds the controllers the audio thread queued in
    learntControllers (the map's timerCallback). Message thread only, but for isLearning and
    the learn queue's producer side.
*/
class ControllerMapListener : public juce::ValueTree::Listener,
                              public juce::Timer
{
public:
    static constexpr int learnQueueSize = 1024;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (tree == map)
        {
            if (property == learnProperty && static_cast<bool> (map[learnProperty]) != learning.load())
                setLearning (map[learnProperty]);
        }
        else if (tree.getParent() == map && (property == idProperty || property == ccProperty))
        {
            rebuildSnapshot();
        }
    }

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override
    {
        if (parent == map)
            rebuildSnapshot();
    }

    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override
    {
        if (parent == map)
            rebuildSnapshot();
    }

    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override
    {
        if (parent == map)
            rebuildSnapshot();
    }

    bool isLearning() const noexcept { return learning.load(); }

protected:
    ControllerMapListener() = default;

    inline static const juce::Identifier learnProperty { "learn" };
    inline static const juce::Identifier idProperty { "id" };
    inline static const juce::Identifier ccProperty { "cc" };

    /** Builds the bindings the audio thread reads from the map and publishes them. */
    virtual void rebuildSnapshot() = 0;

    /** The owner's last construction step: from here on the map's changes reach the snapshot. */
    void followMap()
    {
        map.addListener (this);
        rebuildSnapshot();
    }

    /** The owner's first destruction step, while its own part still exists for the callbacks. */
    void stopFollowingMap()
    {
        map.removeListener (this);
        stopTimer();
    }

    void setLearning (bool shouldLearn)
    {
        // Controllers left over from an earlier session must not bind anything.
        learntControllers.discard();
        learning.store (shouldLearn);

        if (shouldLearn)
            startTimer (1);
        else
            stopTimer();
    }

    juce::ValueTree map { "MIDICC" };
    std::atomic<bool> learning { false };
    ControllerLearnQueue<learnQueueSize> learntControllers;
};

} // namespace korvane
