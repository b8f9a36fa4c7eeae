#pragma once

#include "tarnex/framework/gui/PluginFooterComponent.h"
#include "tarnex/framework/listeners/KV_ValueTreeListener.h"

#include <atomic>

namespace Tarnex
{

/** Tarnex's footer on processor data: the knobs write "GlobalTempo" and "GlobalTuning", and
    follow them. "GlobalTempo" is written on the audio thread too: the watcher only stores it
    and the slider takes it on the message thread, without its value callback, so showing the
    host tempo never writes it back. */
class Tarn_PluginFooterComponent : public korvane::gui::PluginFooterComponent,
                                   private juce::AsyncUpdater
{
public:
    explicit Tarn_PluginFooterComponent (juce::AudioProcessorValueTreeState& state);
    ~Tarn_PluginFooterComponent() override;

    void setProcessorProperties (juce::ValueTree& processorData);

private:
    void handleAsyncUpdate() override;

    juce::ValueTree* processorData = nullptr;
    KV_ValueTreeListener watcher;
    std::atomic<float> pendingTempo { 120.0f };

    JUCE_DECLARE_NON_COPYABLE (Tarn_PluginFooterComponent)
};

} // namespace Tarnex
