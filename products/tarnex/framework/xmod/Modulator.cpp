/*
 * Creates and owns the bindings that carry host changes to a modulator's sub-parameters, and finds
 * them again by index. attachSubParameter appends to a fixed array and notes the place in
 * bindingOfIndex, which the lookup and the ramp step then use. The queue owner and sample rate
 * must be in place before it runs.
 */
#include "tarnex/framework/xmod/Modulator.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"

Modulator::Modulator (korvane::Parameter& ownerToUse, float amountThreshold)
    : ModulatorCore (ownerToUse, amountThreshold)
{
}

Modulator::~Modulator() = default;

void Modulator::attachSubParameter (juce::AudioProcessorValueTreeState& state, int index, const juce::String& id, SubParameterKind kind)
{
    const auto count = static_cast<size_t> (numSubParameters);
    jassert (index >= 0 && index < static_cast<int> (maxSubParameters) && count < maxSubParameters);

    // Repeats the assertion's test because jassert does nothing in release builds; a bad index or
    // a full array binds nothing.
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
    // Stored one higher than the place, as 0 means unbound: the third binding has count 2, is
    // noted as 3 and is read back from bindings[2].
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
    // Reaches the bindings made so far and leaves sampleRate alone, which is what later ones are
    // given.
    for (auto* binding : getParameters())
        binding->setSampleRate (newSampleRate);
}
