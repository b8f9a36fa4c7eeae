/*
 * Feeds five host parameters to a chorus and runs that chorus on oversampled audio. In process,
 * draining the queues delivers new values to the private setters, which turn them into the
 * chorus's own units, and render follows if the stage is on. There the buffer goes slice by slice
 * through upsampling, interleaving, the chorus, deinterleaving and downsampling.
 * prepareOversampling has to come before any rendering, since it creates the oversampler and both
 * interleaved work buffers.
 */
#include "dunmoor/effects/ChorusStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <array>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

namespace
{
struct ModeSettings
{
    float inputHighPassHz, lowPassHz, outputHighPassHz, filteredTapScale;
};

// Row m - 1 belongs to mode m. The first two rows are equal, and the last two differ only in
// outputHighPassHz.
constexpr std::array<ModeSettings, 4> modeSettings { {
    { 180.0f, 3000.0f, 280.0f, 0.21f },
    { 180.0f, 3000.0f, 280.0f, 0.21f },
    {  45.0f,  750.0f, 280.0f, 0.5f },
    {  45.0f,  750.0f, 560.0f, 0.5f },
} };
} // namespace

ChorusStage::ChorusStage (Dunmoor::Parameters& parameterSet, float initialRate,
                          korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros)
    : XModdedProcessor (&parameterSet.getValueTreeState(), initialRate, tempoUnit, macros),
      depth (*tempoUnit, 1, korvane::additiveModulation),
      rate (*tempoUnit, 3, korvane::additiveModulation),
      mix (*tempoUnit, 1, korvane::additiveModulation)
{
    initialiseParameter (state, [this] (float v) { setState (v); }, Ids::ChorusState);
    initialiseParameter (mode, [this] (float v) { setMode (static_cast<int> (v)); }, Ids::ChorusMode);
    initialiseXModParameter (rate, [this] (float v) { setRate (v); }, Ids::ChorusRate, 1);
    initialiseXModParameter (depth, [this] (float v) { setDepth (v); }, Ids::ChorusDepth, 1);
    initialiseXModParameter (mix, [this] (float v) { setMix (v); }, Ids::ChorusMix, 1);

    // The mode binding delivers only on a change: start from the host's current mode.
    chorus.setSampleRate (initialRate);
    setMode (static_cast<int> (mode.getTarget()));
    chorus.clear();
}

ChorusStage::~ChorusStage() = default;

void ChorusStage::setSampleRate (float newSampleRate)
{
    chorus.setSampleRate (newSampleRate);
    XModdedProcessor::setSampleRate (newSampleRate);
}

void ChorusStage::prepareOversampling (int maximumSize)
{
    // The floor of 1 keeps the slice loop in render advancing.
    maximumBlockSize = std::max (maximumSize, 1);

    // The arguments ask for two channels and one doubling stage, 2^1 = 2 times the rate. Integer
    // latency is off, so the delay may include a fraction of a sample and getLatencyInSamples
    // returns a float.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing (static_cast<size_t> (maximumBlockSize));
    oversampler->reset();

    // Two channels times two oversampled frames per host sample: a block of 256 needs 4 * 256 =
    // 1024 floats.
    interleavedInput.assign (static_cast<size_t> (4 * maximumBlockSize), 0.0f);
    interleavedOutput.assign (static_cast<size_t> (4 * maximumBlockSize), 0.0f);
}

float ChorusStage::getLatencyInSamples() const noexcept
{
    return oversampler != nullptr ? oversampler->getLatencyInSamples() : 0.0f;
}

void ChorusStage::process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    // Drained even while the stage is off, so the settings are current when it comes back on.
    processQueuedParameters (numSamples);

    if (isOn())
        render (start, numSamples, buffer);
}

void ChorusStage::render (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const int numChannels = std::min (buffer.getNumChannels(), 2);

    // This also protects the loop below: maximumBlockSize is 0 until prepared, and a slice of 0
    // would never finish.
    if (oversampler == nullptr || numChannels < 1 || numSamples <= 0
        || start < 0 || start + numSamples > buffer.getNumSamples())
        return;

    const bool stereo = numChannels == 2;
    const auto slice = static_cast<int> (maximumBlockSize);
    float* in = interleavedInput.data();
    float* out = interleavedOutput.data();

    // With a slice of 256, a run of 600 samples is taken as 256, 256 and 88, giving 512, 512 and
    // 176 oversampled frames.
    for (int done = 0; done < numSamples; done += slice)
    {
        const int n = std::min (slice, numSamples - done);
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                            static_cast<size_t> (start + done), static_cast<size_t> (n));

        auto up = oversampler->processSamplesUp (block);
        float* up0 = up.getChannelPointer (0);
        float* up1 = stereo ? up.getChannelPointer (1) : up0;
        const int frames = 2 * n;

        for (int k = 0; k < frames; ++k)
        {
            in[2 * k] = up0[k];
            in[2 * k + 1] = up1[k];
        }

        chorus.process (in, out, n);

        // With one channel the right output is written last and is what remains.
        for (int k = 0; k < frames; ++k)
        {
            up0[k] = out[2 * k];
            up1[k] = out[2 * k + 1];
        }

        // up0 and up1 point into the oversampler's own storage, so this reads the chorus output
        // from there and writes it over the input in the buffer.
        oversampler->processSamplesDown (block);
    }
}

// Acts only on switching off, and only on the work buffers; the chorus keeps its history. Whether
// to render is decided by isOn.
void ChorusStage::setState (float value) noexcept
{
    if (value == 0.0f)
    {
        std::fill (interleavedInput.begin(), interleavedInput.end(), 0.0f);
        std::fill (interleavedOutput.begin(), interleavedOutput.end(), 0.0f);
    }
}

void ChorusStage::setMode (int value) noexcept
{
    // Out-of-range modes go to the nearest end: 0 becomes 1 and 7 becomes 4, so the table index
    // stays within 0 to 3.
    const int m = std::clamp (value, 1, 4);
    const auto& s = modeSettings[static_cast<size_t> (m - 1)];
    chorus.setModeSettings (m, s.inputHighPassHz, s.lowPassHz, s.outputHighPassHz, s.filteredTapScale);
    chorus.updateFilters();
}

void ChorusStage::setDepth (float value) noexcept
{
    // Maps 0 to 0.2, 0.5 to 1.1 and 1 to 2.0, so some depth remains at the bottom of the control.
    chorus.setDepth (0.2f + 1.8f * value);
}

void ChorusStage::setRate (float value) noexcept
{
    chorus.setRate (value);
}

void ChorusStage::setMix (float value) noexcept
{
    // The chorus takes whole percent and the cast drops the fraction: 0.256 becomes 25.
    chorus.setMix (static_cast<int> (value * 100.0f));
}

std::size_t ChorusStage::getAudioBufferBytes() const noexcept
{
    return DSP::ChorusIntReference::getBufferBytes()
         + (interleavedInput.capacity() + interleavedOutput.capacity()) * sizeof (float);
}

} // namespace Dunmoor::Stages
