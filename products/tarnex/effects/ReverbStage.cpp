/*
 * Adds the reverb network's output to the dry signal, leaving the dry samples themselves unscaled.
 * Each block first drains the parameter queues, whose callbacks fill the plain value members, then
 * honours a pending reset, and only then decides whether to render. The wet signal passes through
 * a fixed buffer in pieces, while the mix ramp spans the whole block. Presets are parsed once in
 * the constructor and later written to the host parameters.
 */
#include "tarnex/effects/ReverbStage.h"

#include "tarnex/effects/ReverbPresets.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

namespace
{

namespace ID = Tarnex::ParameterIDs;

/** dst += g x src with g ramping from g0 to g1 over the block, whose `offset` samples of
    `total` come before this piece; a constant gain when the two are about equal. */
void addWet (float* dst, const float* src, int n, int offset, int total, float g0, float g1) noexcept
{
    // A steady mix avoids the per-sample ramp: about 0 adds nothing, about 1 is a plain add, and
    // other gains use one vector multiply-add.
    if (juce::approximatelyEqual (g0, g1))
    {
        if (juce::approximatelyEqual (g0, 0.0f))
            return;

        if (juce::approximatelyEqual (g0, 1.0f))
            juce::FloatVectorOperations::add (dst, src, n);
        else
            juce::FloatVectorOperations::addWithMultiply (dst, src, g0, n);

        return;
    }

    // The slope comes from the whole block, so pieces join without a step: from 0 to 1 over 8192
    // samples, the piece at offset 4096 starts at 0.5.
    const float step = (g1 - g0) / static_cast<float> (total);
    float g = g0 + step * static_cast<float> (offset);

    for (int i = 0; i < n; ++i)
    {
        dst[i] += g * src[i];
        g += step;
    }
}

} // namespace

KV_ReverbStage::KV_ReverbStage (juce::AudioProcessorValueTreeState& state, float rate,
                                korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      damping (&unit, 1, 1, korvane::additiveModulation),
      decay (&unit, 1, 1, korvane::additiveModulation),
      mix (&unit, 1, 1, korvane::additiveModulation)
{
    network.prepare (rate);
    wet.clear();

    // A document that fails to parse leaves its tree empty, and loadPreset then finds no entries
    // to apply.
    for (int n = 0; n < Tarnex::ReverbPresets::count; ++n)
        if (auto xml = juce::parseXML (Tarnex::ReverbPresets::document (n)))
            presets[static_cast<size_t> (n)] = juce::ValueTree::fromXml (*xml);

    initialiseParameter (reverbState, {}, ID::ReverbState);
    initialiseParameter (predelay, [this] (float v) { predelayValue = v; }, ID::ReverbPredelay);
    initialiseParameter (size, [this] (float v) { sizeValue = v; }, ID::ReverbSize);
    initialiseXModParameter (damping, [this] (float v) { dampingValue = v; }, ID::ReverbDamping);
    initialiseXModParameter (decay, [this] (float v) { decayValue = v; }, ID::ReverbDecay);
    initialiseXModParameter (mix, [this] (float v) { mixValue = v; }, ID::ReverbMix);

    // The ramped bindings deliver only when they change: start from the host values.
    predelayValue = predelay.getTarget();
    sizeValue = size.getTarget();
}

KV_ReverbStage::~KV_ReverbStage() = default;

void KV_ReverbStage::setSampleRate (float newSampleRate)
{
    Tarnex_XModdedProcessor::setSampleRate (newSampleRate);
    // This allocates new gain and modulation arrays and so must not overlap process.
    network.prepare (newSampleRate);
}

void KV_ReverbStage::reset() noexcept
{
    network.reset();
    // A request still pending is dropped, as the clearing it asked for has just been done.
    resetRequested.store (false);
}

void KV_ReverbStage::process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    processQueuedParameters (numSamples);

    // A plain load first: the exchange is a locked instruction, and the flag is nearly always down.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false))
        reset();

    // Tested after the queues are drained, so a switch or mix change takes effect in this very
    // block.
    if (reverbState.getTarget() == 0.0f || mixValue == 0.0f || numSamples <= 0 || buffer.getNumChannels() == 0)
        return;

    const bool stereo = buffer.getNumChannels() > 1;
    float* const left = buffer.getWritePointer (0, startSample);
    float* const right = stereo ? buffer.getWritePointer (1, startSample) : nullptr;
    float* const wetLeft = wet.getWritePointer (0);
    float* const wetRight = wet.getWritePointer (1);

    for (int done = 0; done < numSamples; done += wetCapacity)
    {
        const int n = juce::jmin (wetCapacity, numSamples - done);

        // The network reads the dry input and writes to `wet`, so the dry samples are still intact
        // when addWet adds to them.
        network.process (left + done, stereo ? right + done : nullptr, predelayValue, sizeValue, decayValue,
                         modulationRate, modulationDepth, dampingValue, wetLeft, stereo ? wetRight : nullptr, n);

        addWet (left + done, wetLeft, n, done, numSamples, previousMix, mixValue);

        if (stereo)
            addWet (right + done, wetRight, n, done, numSamples, previousMix, mixValue);
    }

    // Set once after all pieces, because each of them needs the old mix as the ramp's start.
    previousMix = mixValue;
}

void KV_ReverbStage::loadPreset (int n)
{
    if (n < 0 || n >= Tarnex::ReverbPresets::count)
        return;

    auto* const state = getValueTreeState();

    if (state == nullptr)
        return;

    for (const auto& entry : presets[static_cast<size_t> (n)])
    {
        auto* const parameter = state->getParameter (entry.getProperty ("id").toString());

        if (parameter == nullptr)
            continue;

        const auto value = static_cast<float> (entry.getProperty ("value"));
        const auto& range = parameter->getNormalisableRange();
        // setValueNotifyingHost expects 0..1 while presets hold plain units, so the value is first
        // snapped into the parameter's legal range and then normalised.
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    }
}

} // namespace Tarnex
