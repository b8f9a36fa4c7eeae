/*
 * Resolves the selected parameter's ID to a registered parameter and streams its smoothed
 * modulation sum into a ring. Selection and current voice are atomics read afresh on each call,
 * but the maps have no lock, so they must be filled before processing starts.
 */
#include "dunmoor/engine/ModStreamLinker.h"

#include "dunmoor/engine/RingBuffer.h"

#include <algorithm>
#include <stdexcept>

namespace Dunmoor::Xmod
{

auto ModStreamLinker::ParameterMap::lowerBound (const juce::String& id) const noexcept -> std::vector<Entry>::const_iterator
{
    return std::lower_bound (entries.begin(), entries.end(), id,
                             [] (const Entry& entry, const juce::String& key) { return entry.first < key; });
}

void ModStreamLinker::ParameterMap::set (const juce::String& id, Parameter* parameter)
{
    const auto place = lowerBound (id);

    // Inserting at the lower bound keeps the entries sorted, which the binary search relies on; a
    // known ID only has its pointer replaced.
    if (place != entries.end() && place->first == id)
        entries[static_cast<size_t> (place - entries.begin())].second = parameter;
    else
        entries.insert (place, { id, parameter });
}

Parameter* ModStreamLinker::ParameterMap::find (const juce::String& id) const noexcept
{
    const auto place = lowerBound (id);
    return place != entries.end() && place->first == id ? place->second : nullptr;
}

Parameter* ModStreamLinker::ParameterMap::at (const juce::String& id) const
{
    if (auto* parameter = find (id))
        return parameter;

    throw std::out_of_range ("no parameter under this ID");
}

//==============================================================================
void ModStreamLinker::addVoiceParameter (int voiceIndex, const juce::String& id, Parameter* parameter)
{
    if (voiceIndex < 0 || voiceIndex >= numVoices || parameter == nullptr)
        return;

    voiceMaps[static_cast<size_t> (voiceIndex)].set (id, parameter);
}

void ModStreamLinker::addGlobalParameter (const juce::String& id, Parameter* parameter)
{
    if (parameter != nullptr)
        globalMap.set (id, parameter);
}

void ModStreamLinker::setCurrentVoice (int voiceIndex) noexcept
{
    // This check keeps the stored index valid, since findSelectedStream uses it on the array
    // unchecked.
    if (voiceIndex >= 0 && voiceIndex < numVoices)
        currentVoice.store (voiceIndex);
}

const ModStreamLinker::ParameterMap& ModStreamLinker::getVoiceMap (int voiceIndex) const
{
    // Clamps instead of failing: -1 gives voice 0's map and 20 gives voice 15's.
    return voiceMaps[static_cast<size_t> (juce::jlimit (0, numVoices - 1, voiceIndex))];
}

Parameter* ModStreamLinker::findSelectedStream() const noexcept
{
    const auto* parameter = selected.load();

    if (parameter == nullptr)
        return nullptr;

    const auto& id = parameter->paramID;

    // A global entry wins over a voice entry with the same ID.
    if (auto* global = globalMap.find (id))
        return global;

    return voiceMaps[static_cast<size_t> (currentVoice.load())].find (id);
}

void ModStreamLinker::process (RingBuffer& ring, int numSamples) noexcept
{
    const auto* stream = findSelectedStream();
    // The target is read once per call; with no stream it is zero, so the value glides down rather
    // than stopping dead.
    const auto target = stream != nullptr ? stream->getModulationSum() : 0.0f;

    for (int done = 0; done < numSamples;)
    {
        const auto count = std::min (numSamples - done, maxBlockSize);

        for (size_t i = 0; i < static_cast<size_t> (count); ++i)
        {
            // Each sample closes 1/32 of the remaining gap: from 0 towards 1 the values run
            // 0.03125, then about 0.0615.
            if (target != streamValue)
                streamValue += (target - streamValue) * smoothingCoefficient;

            streamBuffer[i] = streamValue;
        }

        ring.write (streamBuffer.data(), 0, count);
        done += count;
    }
}

} // namespace Dunmoor::Xmod
