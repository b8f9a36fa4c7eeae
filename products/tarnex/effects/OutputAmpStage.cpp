#include "tarnex/effects/OutputAmpStage.h"

#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

KV_OutputAmpStage::KV_OutputAmpStage (juce::AudioProcessorValueTreeState& state, float rate,
                                      korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      outputAmp (&unit, 4, 1, korvane::exponentialModulation)
{
    initialiseXModParameter (outputAmp, [this] (float value) { currentGain = value; },
                             Tarnex::ParameterIDs::OutputAmp);
}

KV_OutputAmpStage::~KV_OutputAmpStage() = default;

void KV_OutputAmpStage::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    processQueuedParameters (numSamples);

    if (numSamples > 0)
    {
        const int n = juce::jmin (numSamples, buffer.getNumSamples());

        // applyGainRamp keeps a constant gain when the two are equal (0 clears, 1 leaves alone).
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.applyGainRamp (channel, 0, n, previousGain, currentGain);
    }

    previousGain = currentGain;
}

} // namespace Tarnex
