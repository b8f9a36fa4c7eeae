/*
 * Scales the output by the volume, reduced for higher polyphony while unison detune is on.
 * Parameter callbacks only store the parts of the gain; process combines them once per block and
 * ramps from the previous block's gain, so changes don't step.
 */
#include "dunmoor/engine/OutputAmp.h"

#include "dunmoor/dsp/IntegerPower.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>
#include <limits>

namespace Dunmoor
{

namespace
{
// Equal within the smallest normal float, or within one float epsilon of the larger value.
bool approximatelyEqual (float a, float b) noexcept
{
    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

OutputAmp::OutputAmp (juce::AudioProcessorValueTreeState& state, float initialSampleRate,
                      korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::MacroManager& macros)
    : XModdedProcessor (&state, initialSampleRate, xmodTimeUnit, &macros),
      volume (*xmodTimeUnit, 4, korvane::exponentialModulation),
      floor (std::pow (10.0f, -0.45f))
{
    namespace Ids = Dunmoor::ParameterIds;

    initialiseXModParameter (volume, [this] (float value) { gainTarget = value; }, Ids::Volume, 1);
    initialiseParameter (polyphony, [this] (float value) { setPolyphony (value); }, Ids::Polyphony);
    initialiseParameter (unisonDetune, [this] (float value) { unisonOn = value > 0.0f ? 1.0f : 0.0f; }, Ids::UnisonDetune);
}

OutputAmp::~OutputAmp() = default;

void OutputAmp::setPolyphony (float voices) noexcept
{
    // Maps 1 to 16 voices onto 1 down to 0, so one voice gives unity gain and sixteen give the
    // floor, about 0.355; 4 voices give y = 0.8.
    const auto y = 1.0f - (juce::jlimit (1.0f, 16.0f, voices) - 1.0f) / 15.0f;
    unisonGain = DSP::integerPower (y, 3) * (1.0f - floor) + floor;
}

void OutputAmp::process (juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept
{
    const auto target = gainTarget * (unisonOn != 0.0f ? unisonGain : 1.0f);

    // A buffer marked as cleared holds only silence, so scaling it would be wasted work.
    if (numSamples > 0 && startSample >= 0 && startSample + numSamples <= output.getNumSamples()
        && ! output.hasBeenCleared())
    {
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
        {
            if (approximatelyEqual (target, lastGain))
                output.applyGain (channel, startSample, numSamples, lastGain);
            else
                output.applyGainRamp (channel, startSample, numSamples, lastGain, target);
        }
    }

    // Updated even when scaling was skipped, so the next audible block starts from this gain
    // instead of ramping from an outdated one.
    lastGain = target;
}

} // namespace Dunmoor
