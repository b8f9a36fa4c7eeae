/*
 * Adds reverb to the dry signal in the caller's buffer and loads presets into the host parameters.
 * process drains the parameter queues, honours a pending reset, reads each setting once, then
 * renders wet pieces into its own buffer and mixes them in with a ramped level. Other threads
 * reach the audio thread through the atomic reset flag, while loadPreset writes to the host
 * parameters and leaves the network alone.
 */
#include "dunmoor/effects/ReverbStage.h"

#include "dunmoor/effects/ModulatorRest.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <BinaryData.h>

#include <algorithm>
#include <iterator>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

namespace
{
    struct EmbeddedPreset
    {
        const char* data;
        int size;
    };

    // The position in this table is the preset index, so reordering the entries changes what a
    // given index loads.
    const EmbeddedPreset embeddedPresets[] {
        { BinaryData::_01_Reverb__Slapback_xml, BinaryData::_01_Reverb__Slapback_xmlSize },
        { BinaryData::_02_Reverb__Small_xml, BinaryData::_02_Reverb__Small_xmlSize },
        { BinaryData::_03_Reverb__Medium_xml, BinaryData::_03_Reverb__Medium_xmlSize },
        { BinaryData::_04_Reverb__Large_xml, BinaryData::_04_Reverb__Large_xmlSize },
        { BinaryData::_05_Reverb__Largest_xml, BinaryData::_05_Reverb__Largest_xmlSize },
    };

    static_assert (std::size (embeddedPresets) == ReverbStage::numPresets);

    // Data that does not parse gives an invalid tree, which has no children, so the loop in
    // loadPreset then sets nothing.
    juce::ValueTree parsePreset (int index)
    {
        const auto& preset = embeddedPresets[index];

        if (auto xml = juce::parseXML (juce::String::fromUTF8 (preset.data, preset.size)))
            return juce::ValueTree::fromXml (*xml);

        return {};
    }
}

ReverbStage::ReverbStage (Dunmoor::Parameters& parameterSetToUse, float rate,
                          korvane::ohm::mppi::TimeUnit* tempoUnit, korvane::MacroManager* macros)
    : XModdedProcessor (&parameterSetToUse.getValueTreeState(), rate, tempoUnit, macros),
      parameterSet (&parameterSetToUse),
      mix (*tempoUnit, 1, korvane::additiveModulation),
      decay (*tempoUnit, 1, korvane::additiveModulation),
      modulationFrequency (*tempoUnit, 5, korvane::additiveModulation),
      modulationDepth (*tempoUnit, 1, korvane::additiveModulation),
      damping (*tempoUnit, 1, korvane::additiveModulation),
      wetBuffer (2, wetBufferSize)
{
    network.setSampleRate (rate);
    network.reset();
    wetBuffer.clear();

    initialiseParameter (state, {}, Ids::ReverbState);
    initialiseParameter (predelay, {}, Ids::ReverbPredelay);
    initialiseParameter (size, {}, Ids::ReverbSize);
    initialiseXModParameter (decay, {}, Ids::ReverbDecay, 1);
    initialiseXModParameter (damping, {}, Ids::ReverbDamping, 1);
    initialiseXModParameter (mix, {}, Ids::ReverbMix, 1);
    initialiseXModParameter (modulationFrequency, {}, Ids::ReverbModFreq, 1);
    initialiseXModParameter (modulationDepth, {}, Ids::ReverbModDepth, 1);

    // The macro manager may be null. It is given the addresses of members, so these two bindings
    // must stay where they are while it uses them.
    if (macroManager != nullptr)
    {
        macroManager->registerParameter (&predelay);
        macroManager->registerParameter (&size);
    }

    // Starting from the current level keeps the first process call from fading the wet signal in
    // from zero.
    lastMix = mix.getNextValue();
}

ReverbStage::~ReverbStage() = default;

void ReverbStage::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);
    network.setSampleRate (newSampleRate);
}

void ReverbStage::process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    processQueuedParameters (numSamples);

    // exchange takes the request and clears it in one step, so one request causes one reset. It
    // comes before the on/off check, so a reset also works while the stage is off.
    if (resetRequest.exchange (false))
        network.reset();

    // While off, the network is neither run nor cleared: a tail that was ringing stays in it and
    // goes on when the stage is switched on again, unless a reset comes in between.
    if (state.getTarget() == 0.0f)
    {
        if (! modulatorsAtRest ({ &mix, &decay, &modulationFrequency, &modulationDepth, &damping }))
            clearModulatorTriggers();

        return;
    }

    // The reverb handles two channels at most; further channels stay dry.
    const int numChannels = std::min (buffer.getNumChannels(), 2);

    if (numChannels == 0 || numSamples <= 0)
        return;

    const float dampingValue = damping.getNextValue();
    const float depthValue = modulationDepth.getNextValue();
    const float frequencyValue = modulationFrequency.getNextValue();
    const float decayValue = decay.getNextValue();
    const float sizeValue = size.getNextValue();
    const float predelayValue = predelay.getNextValue();

    const float mixValue = mix.getNextValue();
    // The level moves in equal steps over the whole call: from 0.2 to 0.6 in 100 samples is 0.004
    // each, so the last sample gets 0.596 and the next call starts at 0.6.
    const float step = (mixValue - lastMix) / static_cast<float> (numSamples);

    // The wet buffer is indexed from the piece's start, so host blocks of any length fit and
    // only rendered samples are ever mixed in.
    for (int done = 0; done < numSamples; done += wetBufferSize)
    {
        // A call of 10000 samples runs as pieces of 4096, 4096 and 1808.
        const int n = std::min (wetBufferSize, numSamples - done);
        const int offset = start + done;
        const bool stereo = numChannels == 2;

        // The network reads the dry signal straight from the buffer, so its output goes to the wet
        // buffer and is added only after the whole piece is rendered.
        network.process (buffer.getReadPointer (0, offset), stereo ? buffer.getReadPointer (1, offset) : nullptr,
                         predelayValue, sizeValue, decayValue, frequencyValue, depthValue, dampingValue,
                         wetBuffer.getWritePointer (0), stereo ? wetBuffer.getWritePointer (1) : nullptr, n);

        // The starting gain is worked out from done, so the ramp runs on across pieces without a
        // jump.
        addWet (buffer, numChannels, offset, n, lastMix + step * static_cast<float> (done), step);
    }

    lastMix = mixValue;
}

void ReverbStage::addWet (juce::AudioBuffer<float>& buffer, int numChannels, int offset, int n,
                          float startGain, float step) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        float* out = buffer.getWritePointer (c, offset);
        const float* wet = wetBuffer.getReadPointer (c);
        // Each channel restarts from the same gain, so the ramp is identical left and right.
        float g = startGain;

        for (int i = 0; i < n; ++i)
        {
            out[i] += g * wet[i];
            g += step;
        }
    }
}

void ReverbStage::loadPreset (int index)
{
    // Checked before the store, so presetIndex only ever holds a valid index.
    if (index < 0 || index >= numPresets)
        return;

    presetIndex.store (index);
    auto& treeState = parameterSet->getValueTreeState();

    for (const auto& param : parsePreset (index))
    {
        if (! param.hasType ("PARAM"))
            continue;

        auto* host = treeState.getParameter (param.getProperty ("id").toString());

        // An id the host state does not know is skipped, and the remaining parameters are still
        // applied.
        if (host == nullptr)
            continue;

        const float value = param.getProperty ("value").toString().getFloatValue();
        // The stored value is in the parameter's own units. It is first forced into the legal
        // range and onto its step, then converted, because the host call expects 0 to 1: in a
        // linear range of 0 to 10, a stored 12 becomes 10 and is sent as 1.
        const float legal = host->getNormalisableRange().snapToLegalValue (value);
        host->setValueNotifyingHost (host->convertTo0to1 (legal));
    }
}

std::size_t ReverbStage::getAudioBufferBytes() const noexcept
{
    // Two channels of 4096 floats come to 32768 bytes.
    const auto wetBytes = static_cast<std::size_t> (wetBuffer.getNumChannels() * wetBuffer.getNumSamples()) * sizeof (float);
    return network.getBufferBytes() + wetBytes;
}

} // namespace Dunmoor::Stages
