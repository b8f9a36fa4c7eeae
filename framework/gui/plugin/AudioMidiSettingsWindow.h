#pragma once

#include "gui/family/CoreForms.h"
#include "gui/plugin/StandaloneHook.h"
#include "gui/shared/Resources.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace korvane::gui
{
inline namespace core_forms
{

/** JUCE's device selector in the framework's colours. */
class AudioDeviceSelectorComponent : public juce::AudioDeviceSelectorComponent
{
public:
    AudioDeviceSelectorComponent (juce::AudioDeviceManager& manager, int maxInputs, int maxOutputs);
};

/** The standalone program's audio and MIDI settings: the device selector with 0 to the
    maximum inputs and outputs, and, only when the holder reports a feedback risk, the
    "Feedback Loop:" label with the "Mute audio input" switch bound to the holder's mute value.
    Changes act on the device manager at once. Message thread. */
class AudioMidiSettingsWindow : public juce::Component
{
public:
    AudioMidiSettingsWindow (StandaloneHolder& holder, juce::AudioDeviceManager& deviceManager, int maxInputs, int maxOutputs,
                             ResourceLookup resources = {});

    /** The largest channel counts the device part offers: the holder's first layout (0 when
        it has none), replaced by the processor's main buses' default layouts where it has
        such a bus. */
    static std::pair<int, int> findMaximumChannels (StandaloneHolder& holder);

    int getMaxInputs() const noexcept  { return maxInputs; }
    int getMaxOutputs() const noexcept { return maxOutputs; }
    juce::Label& getFeedbackLabel() noexcept        { return feedbackLabel; }
    juce::ToggleButton& getMuteInputToggle() noexcept { return muteInput; }
    AudioDeviceSelectorComponent& getSelector() noexcept { return selector; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int maxInputs, maxOutputs;
    AudioDeviceSelectorComponent selector;
    juce::Label feedbackLabel { {}, "Feedback Loop:" };
    juce::ToggleButton muteInput { "Mute audio input" };
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMidiSettingsWindow)
};

} // namespace core_forms
} // namespace korvane::gui
