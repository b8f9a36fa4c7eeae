#include "tarnex/framework/xmod/Modulator.h"

#include <cmath>
#include <limits>

Modulator::Modulator (korvane::Parameter& ownerToUse, float amountThreshold)
    : owner (&ownerToUse), threshold (amountThreshold)
{
}

Modulator::~Modulator() = default;

void Modulator::activate()
{
    triggered = true;

    if (enabled)
        owner->requestRampQueue();
}

void Modulator::initialiseParameter (juce::AudioProcessorValueTreeState& state, korvane::Parameter& binding,
                                     const juce::String& id, korvane::Parameter::ValueCallback callback)
{
    if (queueOwner != nullptr)
        queueOwner->connectQueues (binding);
    else
        binding.setQueueOwner (nullptr);

    binding.setSampleRate (sampleRate);
    binding.setCallback (std::move (callback), id);
    binding.attachToValueTreeParameter (state, id);
    const auto count = static_cast<size_t> (numSubParameters);
    jassert (count < maxSubParameters);

    const auto distance = reinterpret_cast<const char*> (&binding) - reinterpret_cast<const char*> (this);

    // A sub-parameter is a member of the modulator: anything else cannot be listed.
    jassert (distance >= 0 && distance <= std::numeric_limits<std::uint16_t>::max());

    if (count < maxSubParameters && distance >= 0 && distance <= std::numeric_limits<std::uint16_t>::max())
    {
        subParameterOffsets[count] = static_cast<std::uint16_t> (distance);
        ++numSubParameters;
    }
}

void Modulator::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled)
        return;

    enabled = shouldBeEnabled;

    if (! enabled)
        owner->snapToTarget();
    else if (triggered)
        owner->requestRampQueue();
}

double Modulator::beatsToSeconds (double beats, const korvane::ohm::mppi::TimeUnit& unit) noexcept
{
    const double bpm = unit.tempo.load();

    // A unit that was never given a sensible tempo counts as the default 120.
    return beats * 60.0 / (bpm > 0.0 && std::isfinite (bpm) ? bpm : 120.0);
}

int Modulator::secondsToSamples (float seconds, float rate) noexcept
{
    const float product = seconds * rate;

    // The largest float below 2^31; a NaN fails the first test and gives one sample.
    constexpr float largest = 2147483520.0f;

    if (! (product >= 1.0f))
        return 1;

    return product >= largest ? static_cast<int> (largest) : static_cast<int> (product);
}
