#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace Tarnex
{

/** Tarnex's value-tree listener adaptor: assignable callbacks for property changes and child
    additions and removals, on a watched tree held through a shared pointer (the user settings
    are shared that way between the processor, the voices and the editor).

    Message thread, like the trees it watches. watch() starts listening; the destructor stops.
    Unset callbacks ignore their events.
*/
class KV_ValueTreeListener final : public juce::ValueTree::Listener
{
public:
    KV_ValueTreeListener() = default;
    ~KV_ValueTreeListener() override;

    /** Listens to this tree from now on (and no longer to an earlier one); null stops. */
    void watch (std::shared_ptr<juce::ValueTree> tree);

    /** Runs the property callback for each property of the watched tree, in order, as if it
        had just changed; nothing when no tree is watched. */
    void refreshAllProperties();

    std::function<void (juce::ValueTree&, const juce::Identifier&)> onPropertyChanged;
    std::function<void (juce::ValueTree& parent, juce::ValueTree& child)> onChildAdded;
    std::function<void (juce::ValueTree& parent, juce::ValueTree& child, int index)> onChildRemoved;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;

private:
    std::shared_ptr<juce::ValueTree> watched;

    JUCE_DECLARE_NON_COPYABLE (KV_ValueTreeListener)
};

} // namespace Tarnex
