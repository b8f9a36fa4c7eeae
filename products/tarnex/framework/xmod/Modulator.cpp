#include "tarnex/framework/xmod/Modulator.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"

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

void Modulator::attachSubParameter (juce::AudioProcessorValueTreeState& state, int index, const juce::String& id, SubParameterKind kind)
{
    const auto count = static_cast<size_t> (numSubParameters);
    jassert (index >= 0 && index < static_cast<int> (maxSubParameters) && count < maxSubParameters);

    if (index < 0 || index >= static_cast<int> (maxSubParameters) || count == maxSubParameters)
        return;

    auto binding = kind == SubParameterKind::stepped ? std::unique_ptr<korvane::Parameter> (std::make_unique<korvane::StaticParameter>())
                                                     : std::unique_ptr<korvane::Parameter> (std::make_unique<korvane::RampedQueueableParameter>());

    if (queueOwner != nullptr)
        queueOwner->connectQueues (*binding);
    else
        binding->setQueueOwner (nullptr);

    binding->setSampleRate (sampleRate);
    binding->setCallback ([this, index] (float v) { applySubParameter (index, v); }, id);
    binding->attachToValueTreeParameter (state, id);

    bindings[count] = std::move (binding);
    bindingOfIndex[static_cast<size_t> (index)] = static_cast<std::uint8_t> (count + 1);
    ++numSubParameters;
}

korvane::Parameter* Modulator::getSubParameterBinding (int index) const noexcept
{
    if (index < 0 || index >= static_cast<int> (maxSubParameters))
        return nullptr;

    const auto slot = bindingOfIndex[static_cast<size_t> (index)];
    return slot == 0 ? nullptr : bindings[slot - 1u].get();
}

float Modulator::takeSubParameterValue (int index)
{
    auto* binding = getSubParameterBinding (index);
    return binding != nullptr ? binding->getNextValue() : 0.0f;
}

void Modulator::setSubParameterSampleRate (float newSampleRate)
{
    for (auto* binding : getParameters())
        binding->setSampleRate (newSampleRate);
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
