/*
 * Drains queued parameter changes first, since that step may move currentGain through the callback
 * bound in the constructor, then scales the channels and keeps the gain for the next block. A
 * changed gain goes through a ramp, while a steady one may take the AVX-512 multiply instead. Both
 * ways share previousGain and currentGain, which are settled before the channel loop starts.
 */
#include "tarnex/effects/OutputAmpStage.h"

#include "tarnex/dsp/ProcessorFeatures.h"
#include "tarnex/effects/OutputGainAvx512.h"

#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

namespace
{

#if defined (KV_OUTPUT_GAIN_AVX512)
// Asked once at static initialisation, so the audio thread only reads a bool.
const bool avx512Available = ProcessorFeatures::has (ProcessorFeatures::Feature::avx512);
#else
constexpr bool avx512Available = false;
#endif

} // namespace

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
        // A count larger than the buffer is cut to its length, which keeps both multiply paths
        // inside the channel data.
        const int n = juce::jmin (numSamples, buffer.getNumSamples());

        // A steady gain other than 0 (which clears) and 1 (which leaves alone) multiplies,
        // as applyGainRamp would, sixteen samples a step where the processor can.
        [[maybe_unused]] const bool wideMultiply = avx512Available && previousGain == currentGain && currentGain != 0.0f
                                  && currentGain != 1.0f && ! buffer.hasBeenCleared();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
#if defined (KV_OUTPUT_GAIN_AVX512)
            if (wideMultiply)
            {
                multiplyByGainAvx512 (buffer.getWritePointer (channel), currentGain, n);
                continue;
            }
#endif
            buffer.applyGainRamp (channel, 0, n, previousGain, currentGain);
        }
    }

    // The next ramp starts where this one ended; without this the gain would jump at block
    // borders.
    previousGain = currentGain;
}

} // namespace Tarnex
