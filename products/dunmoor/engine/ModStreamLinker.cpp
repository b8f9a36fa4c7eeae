#include "dunmoor/engine/ModStreamLinker.h"

#include "dunmoor/engine/RingBuffer.h"

#include <algorithm>

namespace Dunmoor::Xmod
{

void ModStreamLinker::addVoiceParameter (int voiceIndex, const juce::String& id, Parameter* parameter)
{
    if (voiceIndex < 0 || voiceIndex >= numVoices || parameter == nullptr)
        return;

    voiceMaps[static_cast<size_t> (voiceIndex)][id] = parameter;
}

void ModStreamLinker::addGlobalParameter (const juce::String& id, Parameter* parameter)
{
    if (parameter != nullptr)
        globalMap[id] = parameter;
}

void ModStreamLinker::setCurrentVoice (int voiceIndex) noexcept
{
    if (voiceIndex >= 0 && voiceIndex < numVoices)
        currentVoice.store (voiceIndex);
}

const ModStreamLinker::ParameterMap& ModStreamLinker::getVoiceMap (int voiceIndex) const
{
    return voiceMaps[static_cast<size_t> (juce::jlimit (0, numVoices - 1, voiceIndex))];
}

Parameter* ModStreamLinker::findSelectedStream() const noexcept
{
    const auto* parameter = selected.load();

    if (parameter == nullptr)
        return nullptr;

    const auto& id = parameter->paramID;

    if (const auto global = globalMap.find (id); global != globalMap.end())
        return global->second;

    const auto& voiceMap = voiceMaps[static_cast<size_t> (currentVoice.load())];

    if (const auto entry = voiceMap.find (id); entry != voiceMap.end())
        return entry->second;

    return nullptr;
}

void ModStreamLinker::process (RingBuffer& ring, int numSamples) noexcept
{
    const auto* stream = findSelectedStream();
    const auto target = stream != nullptr ? stream->getModulationSum() : 0.0f;

    for (int done = 0; done < numSamples;)
    {
        const auto count = std::min (numSamples - done, maxBlockSize);

        for (size_t i = 0; i < static_cast<size_t> (count); ++i)
        {
            if (target != streamValue)
                streamValue += (target - streamValue) * smoothingCoefficient;

            streamBuffer[i] = streamValue;
        }

        ring.write (streamBuffer.data(), 0, count);
        done += count;
    }
}

} // namespace Dunmoor::Xmod
