/*
 * Distorts a span of the caller's buffer in place. Parameter changes reach the setters through
 * callbacks bound in the constructor; each setter shapes its value and passes it to both channel
 * processors, which render with whatever they last received. The queues are drained before
 * rendering, and also while the stage is off, so the settings are current when it comes back on.
 */
#include "dunmoor/effects/DistortionStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

DistortionStage::DistortionStage (Dunmoor::Parameters& parameterSet, float rate,
                                  korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros)
    : XModdedProcessor (&parameterSet.getValueTreeState(), rate, tempoUnit, macros),
      drive (*tempoUnit, 1, korvane::additiveModulation),
      tone (*tempoUnit, 1, korvane::additiveModulation),
      mix (*tempoUnit, 1, korvane::additiveModulation)
{
    initialiseParameter (state, {}, Ids::DistortionState);
    initialiseXModParameter (drive, [this] (float v) { setDrive (v); }, Ids::DistortionDrive, 1);
    initialiseXModParameter (tone, [this] (float v) { setTone (v); }, Ids::DistortionTone, 1);
    initialiseParameter (type, [this] (float v) { setType (v); }, Ids::DistortionType);
    initialiseXModParameter (mix, [this] (float v) { setMix (v); }, Ids::DistortionMix, 1);

    // The type binding delivers only on a change: start from the host's current type.
    setType (type.getTarget());

    for (auto& channel : channels)
        channel.resetFilterStates();
}

DistortionStage::~DistortionStage() = default;

void DistortionStage::prepareToPlay (float rate, int blockSize)
{
    setSampleRate (rate);

    for (auto& channel : channels)
        channel.prepareToPlay (rate, blockSize);
}

void DistortionStage::process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    processQueuedParameters (numSamples);

    if (isOn())
        render (start, numSamples, buffer);
}

void DistortionStage::render (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const int numChannels = buffer.getNumChannels();

    // A span that does not lie wholly inside the buffer is dropped, not shortened: start 500 with
    // 20 samples in a 512-sample buffer renders nothing.
    if (numChannels == 0 || numSamples <= 0 || start < 0 || start + numSamples > buffer.getNumSamples())
        return;

    if (numChannels > 1)
        DSP::Distortion::process (channels[0], channels[1], buffer.getWritePointer (0, start),
                                  buffer.getWritePointer (1, start), numSamples);
    else
        channels[0].process (buffer.getWritePointer (0, start), numSamples);
}

void DistortionStage::setDrive (float value) noexcept
{
    // The clamp comes first because a negative base with a fractional exponent gives NaN. The
    // curve is finer at the low end: 0.5 becomes about 0.33, while 0 and 1 stay put.
    const float d = std::pow (std::max (value, 0.0f), 1.6f);

    for (auto& channel : channels)
        channel.setDrive (d);
}

void DistortionStage::setTone (float value) noexcept
{
    // The fourth power spends most of the travel on low frequencies: 0.5 lands only 0.0625 of the
    // way from toneMinHz to toneMaxHz.
    const float t2 = value * value;
    const float t4 = t2 * t2;

    for (auto& channel : channels)
        channel.setToneFrequency (channel.toneMinHz + (channel.toneMaxHz - channel.toneMinHz) * t4);
}

void DistortionStage::setType (float value) noexcept
{
    // The cast drops the fraction, so 1.9 still selects type 1.
    for (auto& channel : channels)
        channel.setType (static_cast<int> (value));
}

void DistortionStage::setMix (float value) noexcept
{
    for (auto& channel : channels)
        channel.setMix (value);
}

} // namespace Dunmoor::Stages
