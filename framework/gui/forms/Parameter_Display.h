#pragma once

#include "gui/family/CoreForms.h"
#include "upb/PatchManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvane::gui
{
inline namespace core_forms
{

/** One line about a parameter: its name and its value, the value editable by typing.

    Owners store a pending parameter and value with setPending (any thread: two atomic stores
    and an asynchronous update) and the display shows them on the message thread for
    4000 ms. With a patch manager it then goes back to the current patch's name, and shows it
    after every load. */
class Parameter_Display : public juce::Component,
                          public juce::AsyncUpdater,
                          public juce::Timer,
                          public upb::PatchManager::Listener
{
public:
    static constexpr int displayTimeMs = 4000;

    Parameter_Display (juce::AudioProcessorValueTreeState& state, upb::PatchManager* patchManager = nullptr);
    ~Parameter_Display() override;

    /** Any thread. The value is normalised. */
    void setPending (juce::RangedAudioParameter* parameter, float normalisedValue) noexcept;

    juce::RangedAudioParameter* getPendingParameter() const noexcept { return pendingParameter.load(); }
    float getPendingValue() const noexcept { return pendingValue.load(); }

    void clearText();

    juce::Label& getNameLabel() noexcept  { return nameLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

    void handleAsyncUpdate() override;
    void timerCallback() override;
    void patchLoaded() override;
    void resized() override;
    void paint (juce::Graphics&) override;

protected:
    juce::AudioProcessorValueTreeState& state;
    upb::PatchManager* patchManager;
    juce::Label nameLabel, valueLabel;
    std::atomic<juce::RangedAudioParameter*> pendingParameter { nullptr };
    std::atomic<float> pendingValue { 0.0f };

    /** The parameter whose value the value label edits (message thread). */
    juce::RangedAudioParameter* shownParameter = nullptr;

    void showPatchName();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter_Display)
};

} // namespace core_forms
} // namespace korvane::gui
