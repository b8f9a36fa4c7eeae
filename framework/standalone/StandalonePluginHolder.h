#pragma once

#include "gui/plugin/StandaloneHook.h"
#include "standalone/StandaloneOptions.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <memory>
#include <vector>

namespace korvane
{

/** Runs the product's processor on the computer's audio and MIDI devices and keeps the
    processor state and the device setup in the settings file.

    The message thread builds, starts and stops it; the device's audio thread calls the
    device callbacks, which allocate nothing and take no lock of their own (the player swaps
    its processor under its own lock). The only value the message thread hands to the audio
    thread is the atomic mute-input flag.
*/
class StandalonePluginHolder : public juce::AudioIODeviceCallback,
                               public gui::StandaloneHolder,
                               private juce::Timer,
                               private juce::Value::Listener
{
public:
    struct ChannelLayout
    {
        juce::int16 numIns, numOuts;
    };

    /** Cuts device blocks into pieces no longer than the buffer size the device announced
        when it started, so the processor never sees more than it was prepared for (a device
        that announced none has its blocks passed whole). It hands on exactly the channels the
        device opened: a call that brings fewer stays silent, extra outputs are cleared. */
    class CallbackMaxSizeEnforcer final : public juce::AudioIODeviceCallback
    {
    public:
        explicit CallbackMaxSizeEnforcer (StandalonePluginHolder& h) : holder (h) {}

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
        void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                               int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
        void audioDeviceStopped() override;

    private:
        StandalonePluginHolder& holder;
        int maximumBlockSize = 0;
        std::vector<const float*> inputPointers;
        std::vector<float*> outputPointers;
    };

    /** Settings may be null (nothing is then read or stored) and are not owned. */
    StandalonePluginHolder (const StandaloneOptions& options, juce::PropertySet* settings,
                            const juce::String& preferredDefaultDeviceName = {},
                            juce::Array<ChannelLayout> channelLayouts = {});
    ~StandalonePluginHolder() override;

    virtual void createProcessor();
    virtual void deleteProcessor();

    void startProcessing();
    /** Returns once the audio thread no longer uses the processor. */
    void stopProcessing();

    void savePluginState();
    void reloadAudioDeviceState (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    void saveAudioDeviceState();

    /** The state dialogues; a suffix such as ".state" or "state" limits them to such files. */
    void askUserToSaveState (const juce::String& fileSuffix = {});
    void askUserToLoadState (const juce::String& fileSuffix = {});

    /** What the dialogues do with the chosen file; a failure shows a warning. */
    bool saveStateToFile (const juce::File& file);
    bool loadStateFromFile (const juce::File& file);

    juce::File getLastStateFile() const;
    void setLastStateFile (const juce::File& file);

    /** Why no audio device runs; empty while one does. */
    const juce::String& getAudioDeviceError() const noexcept { return audioDeviceError; }

    juce::PropertySet* getSettings() const noexcept { return settings; }

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::AudioProcessor* getProcessor() override { return processor.get(); }
    juce::Array<juce::AudioProcessor::BusesLayout> getChannelLayouts() const override;
    bool hasFeedbackRisk() const override { return feedbackRisk; }
    juce::Value& getMuteInputValue() override { return muteInputValue; }

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

protected:
    /** Shows a warning about a state file (a message box; tests look at what it says). */
    virtual void showWarning (const juce::String& title, const juce::String& message);

private:
    void initialiseAudio (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);
    juce::AudioIODeviceCallback* getDeviceCallback() noexcept;
    void reportAudioDeviceState (const juce::String& initialiseError);
    void restorePluginState();
    std::pair<int, int> getChannelCounts() const;
    juce::String getFilePattern (const juce::String& fileSuffix) const;
    void launchStateFileChooser (const juce::String& title, const juce::String& fileSuffix, int flags,
                                 bool (StandalonePluginHolder::*useFile) (const juce::File&));
    void timerCallback() override;
    void valueChanged (juce::Value& value) override;

    const StandaloneOptions options;
    juce::PropertySet* settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessorPlayer player;
    juce::Array<ChannelLayout> channelLayouts;
    bool feedbackRisk = true;
    std::atomic<bool> muteInput { true };
    juce::Value muteInputValue;
    juce::AudioBuffer<float> silentInput;
    bool autoEnableMidiInputs = false;
    juce::Array<juce::MidiDeviceInfo> knownMidiInputs;
    std::unique_ptr<juce::FileChooser> stateFileChooser;
    juce::String audioDeviceError;
    CallbackMaxSizeEnforcer sizeEnforcer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandalonePluginHolder)
};

} // namespace korvane
