#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace korvane
{

/** Watches one macro's mapping tree for one parameter ID and reports, on the message thread,
    whether that parameter is mapped and with which amount. A GUI control uses it to show its
    macro ring.

    The owner sets `parameterId` and `callback`, then calls attachToMacro.
*/
class MacroListener : public juce::ValueTree::Listener,
                      public juce::AsyncUpdater
{
public:
    using Callback = std::function<void (float amount, bool mapped)>;

    MacroListener() = default;
    ~MacroListener() override;

    /** Follows this mapping tree (which must outlive the listener) and reports its state at once. */
    void attachToMacro (juce::ValueTree& macroMappingTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void handleAsyncUpdate() override;

    Callback callback;
    std::atomic<float> amount { 0.0f };
    std::atomic<bool> mapped { false };
    juce::String parameterId;
    juce::ValueTree* macroTree = nullptr;

private:
    void readMapping();
    void trigger();
    bool isOwnMapping (const juce::ValueTree& tree) const;

    JUCE_DECLARE_NON_COPYABLE (MacroListener)
};

} // namespace korvane
