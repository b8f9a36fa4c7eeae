#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace korvane
{

/** The tree side every controller map shares. The map is the tree "MIDICC" with one
    "MAPPING" child ("id", "cc") per binding and a "learn" switch: a change of a binding
    rebuilds the audio thread's snapshot, a change of "learn" starts or stops learning.
    Message thread only, but for isLearning.
*/
class ControllerMapListener : public juce::ValueTree::Listener
{
public:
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

    virtual void setLearning (bool shouldLearn) = 0;

    juce::ValueTree map { "MIDICC" };
    std::atomic<bool> learning { false };
};

} // namespace korvane
