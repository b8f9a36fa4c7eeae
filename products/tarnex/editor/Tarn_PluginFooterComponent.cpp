/*
 * Connects the tempo and tuning sliders with the processor's value tree in both directions. A
 * slider change writes its property; a property change comes back through the watcher and is shown
 * without notification, so the two directions do not feed each other. A tempo set on another
 * thread passes through an atomic and an async update to reach the message thread.
 */
#include "tarnex/editor/Tarn_PluginFooterComponent.h"

#include "tarnex/editor/TarnexResources.h"

namespace Tarnex
{
namespace
{
const juce::Identifier globalTempoId { "GlobalTempo" }, globalTuningId { "GlobalTuning" };
} // namespace

Tarn_PluginFooterComponent::Tarn_PluginFooterComponent (juce::AudioProcessorValueTreeState& state)
    : korvane::gui::PluginFooterComponent (state, embeddedResources())
{
}

Tarn_PluginFooterComponent::~Tarn_PluginFooterComponent()
{
    // Unwatched first: a change arriving after the cancel could otherwise queue a new update for a
    // footer that is being destroyed.
    watcher.watch (nullptr);
    cancelPendingUpdate();
}

void Tarn_PluginFooterComponent::setProcessorProperties (juce::ValueTree& data)
{
    processorData = &data;

    getTempoSlider().onValueChange = [this] { processorData->setProperty (globalTempoId, getTempoSlider().getValue(), nullptr); };
    getTuningSlider().onValueChange = [this] { processorData->setProperty (globalTuningId, getTuningSlider().getValue(), nullptr); };

    watcher.onPropertyChanged = [this] (juce::ValueTree& tree, const juce::Identifier& property)
    {
        if (property == globalTempoId)
        {
            pendingTempo.store ((float) tree[property]);

            // Off the message thread only the latest stored value counts, so several quick changes
            // may show as one.
            if (juce::MessageManager::existsAndIsCurrentThread())
                handleAsyncUpdate();
            else
                triggerAsyncUpdate();
        }
        else if (property == globalTuningId && juce::MessageManager::existsAndIsCurrentThread())
        {
            getTuningSlider().setValue ((double) tree[property], juce::dontSendNotification);
        }
    };

    // The tree is the processor's and outlives the footer: watched, not owned.
    watcher.watch (std::shared_ptr<juce::ValueTree> (std::shared_ptr<void>(), &data));
    watcher.refreshAllProperties();
}

void Tarn_PluginFooterComponent::handleAsyncUpdate()
{
    // Shown only: the value callback would write the shown (rounded, clamped) tempo back.
    getTempoSlider().setValue (pendingTempo.load(), juce::dontSendNotification);
}

} // namespace Tarnex
