#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace korvane::test
{

/** An output device without hardware: two outputs, no inputs, and the test delivers its
    blocks (on the test's thread, standing in for the audio thread). */
class TestAudioDevice final : public juce::AudioIODevice
{
public:
    static constexpr int maxDelivery = 4096;

    /** The buffer size devices made from now on announce; may be 0. */
    static inline int announcedBufferSize = 256;

    /** The buffer sizes devices made from now on offer; empty: the announced one (256 when
        that is 0). */
    static inline juce::Array<int> offeredBufferSizes;

    /** The current sample rate devices made from now on report (0 stands for a device that
        does not know); below 0: the rate they were opened at. */
    static inline double reportedSampleRate = -1.0;

    TestAudioDevice()
        : juce::AudioIODevice ("Test Output", "Test"), announced (announcedBufferSize), offered (offeredBufferSizes),
          reportedRate (reportedSampleRate)
    {
    }
    ~TestAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override
    {
        return offered.isEmpty() ? juce::Array<int> { announced > 0 ? announced : 256 } : offered;
    }
    int getDefaultBufferSize() override { return announced; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& wanted, double sampleRate, int) override
    {
        activeOutputs = wanted;
        activeOutputs.setRange (2, juce::jmax (0, wanted.getHighestBit() - 1), false);
        rate = sampleRate > 0 ? sampleRate : 44100.0;
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback == nullptr || callback != nullptr)
            return;

        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }

    void stop() override
    {
        if (auto* previous = std::exchange (callback, nullptr))
            previous->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return announced; }
    double getCurrentSampleRate() override { return reportedRate >= 0.0 ? reportedRate : rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** One device block of the length (at most maxDelivery) through the running callback. */
    void deliver (int numSamples)
    {
        jassert (numSamples <= maxDelivery);

        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, numSamples, {});
    }

    float* getOutput (int channel) noexcept { return outputs[channel]; }

private:
    const int announced;
    const juce::Array<int> offered;
    const double reportedRate;
    std::vector<float> left = std::vector<float> (maxDelivery), right = std::vector<float> (maxDelivery);
    float* outputs[2] { left.data(), right.data() };
    juce::BigInteger activeOutputs;
    double rate = 44100.0;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class TestAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    TestAudioDeviceType() : juce::AudioIODeviceType ("Test") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray ("Test Output");
    }
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? -1 : 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        return outputName == "Test Output" ? new TestAudioDevice() : nullptr;
    }
};

/** A device type with no devices at all, as on a machine without a sound card. */
class NoAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    NoAudioDeviceType() : juce::AudioIODeviceType ("None") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return {}; }
    int getDefaultDeviceIndex (bool) const override { return -1; }
    int getIndexOfDevice (juce::AudioIODevice*, bool) const override { return -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return nullptr; }
};

} // namespace korvane::test
