#include "VelotoneSettingsPages.h"

#include "GallerySupport.h"
#include "TestAudioDevice.h"
#include "core/parameters/SilentProcessor.h"
#include "velotone/settings/StandaloneSettingsComponent.h"

namespace
{
/** What the dialog needs of the program's holder, on the test device. */
class GalleryHolder final : public korvane::gui::StandaloneHolder
{
public:
    GalleryHolder()
    {
        // Static settings of the test device, so they are set before the type is added and a
        // device is opened.
        korvane::test::TestAudioDevice::offeredBufferSizes = { 32, 64, 128, 256, 512, 1024 };
        korvane::test::TestAudioDevice::announcedBufferSize = 256;
        deviceManager.addAudioDeviceType (std::make_unique<korvane::test::TestAudioDeviceType>());
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "Test Output";
        setup.sampleRate = 48000.0;
        setup.bufferSize = 256;
        // No inputs, two outputs, no saved state and no fallback device; the setup above names the
        // one to open.
        deviceManager.initialise (0, 2, nullptr, false, {}, &setup);
    }

    ~GalleryHolder() override
    {
        // Closed before the shared list is emptied, so no open device sees it change.
        deviceManager.closeAudioDevice();
        korvane::test::TestAudioDevice::offeredBufferSizes = {};
    }

    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::AudioProcessor* getProcessor() override { return &processor; }
    bool hasFeedbackRisk() const override { return false; }
    juce::Value& getMuteInputValue() override { return muteInput; }

private:
    struct Instrument final : korvane::SilentProcessor
    {
        Instrument() : korvane::SilentProcessor ("Velotone", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())) {}
    };

    juce::AudioDeviceManager deviceManager;
    Instrument processor;
    juce::Value muteInput { true };
};

} // namespace

int renderVelotoneSettingsPages (const juce::File& folder, const SavePage& save)
{
    GalleryHolder holder;
    StandaloneSettingsComponent dialog (holder, holder.getDeviceManager(), 0, 2);
    // Ids run one above the channel: 6 chooses channel 5.
    dialog.getMidiChannelSelector().setSelectedId (6, juce::dontSendNotification);
    dialog.setSize (StandaloneSettingsComponent::dialogWidth, StandaloneSettingsComponent::dialogHeight);
    gallery::pumpMessages (100); // the device choices settle after the device manager's change message

    return save (dialog, folder.getChildFile ("velotone-settings.png")) ? 0 : 1;
}
