#pragma once

#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace Dunmoor
{
class RingBuffer;
}

namespace Dunmoor::Xmod
{

/** Source of the editor's modulation display: knows every cross-modulated parameter by ID,
    globally (effects and output) and per voice, and streams the smoothed modulation sum of
    the selected parameter, as heard on the most recently started voice, into a ring.

    The maps are filled once while the processor is built and never shrink; the linker owns
    none of the parameters. process() runs on the audio thread and allocates nothing.
*/
class ModStreamLinker
{
public:
    static constexpr int numVoices = 16;
    static constexpr int maxBlockSize = 64;
    static constexpr float smoothingCoefficient = 0.03125f;

    /** Parameter IDs to parameters, kept sorted by ID in one block: sixteen voice maps of
        about thirty entries each cost a fraction of a tree's nodes. Filled at construction;
        searching neither allocates nor locks. */
    class ParameterMap
    {
    public:
        using Entry = std::pair<juce::String, Parameter*>;

        /** Enters the parameter under the ID, replacing an earlier entry. */
        void set (const juce::String& id, Parameter* parameter);

        /** The parameter under the ID, or null. */
        Parameter* find (const juce::String& id) const noexcept;

        /** As find(), but an unknown ID throws std::out_of_range. */
        Parameter* at (const juce::String& id) const;

        size_t count (const juce::String& id) const noexcept { return find (id) != nullptr ? 1 : 0; }
        size_t size() const noexcept                       { return entries.size(); }
        bool empty() const noexcept                        { return entries.empty(); }
        auto begin() const noexcept                        { return entries.begin(); }
        auto end() const noexcept                          { return entries.end(); }

    private:
        std::vector<Entry>::const_iterator lowerBound (const juce::String& id) const noexcept;

        std::vector<Entry> entries;
    };

    /** Construction time only. Indices outside 0-15 and null parameters are ignored. */
    void addVoiceParameter (int voiceIndex, const juce::String& id, Parameter* parameter);
    void addGlobalParameter (const juce::String& id, Parameter* parameter);

    /** Audio thread: the most recently started voice. Indices outside 0-15 are ignored. */
    void setCurrentVoice (int voiceIndex) noexcept;
    int getCurrentVoice() const noexcept { return currentVoice.load(); }

    /** Message thread: the host parameter the display follows (null for none). */
    void setSelectedParameter (juce::RangedAudioParameter* parameter) noexcept { selected.exchange (parameter); }
    juce::RangedAudioParameter* getSelectedParameter() const noexcept        { return selected.load(); }

    /** The global entry for the selected ID, else the current voice's, else null. */
    Parameter* findSelectedStream() const noexcept;

    /** numSamples (at most 64 per call; longer blocks are streamed in pieces) of the smoothed
        modulation sum into both channels of the ring. */
    void process (RingBuffer& ring, int numSamples) noexcept;

    float getStreamValue() const noexcept { return streamValue; }
    const ParameterMap& getVoiceMap (int voiceIndex) const;
    const ParameterMap& getGlobalMap() const noexcept { return globalMap; }

private:
    std::atomic<int> currentVoice { 0 };
    std::atomic<juce::RangedAudioParameter*> selected { nullptr };
    std::array<ParameterMap, numVoices> voiceMaps;
    ParameterMap globalMap;
    std::array<float, maxBlockSize> streamBuffer {};
    float streamValue = 0.0f;
};

} // namespace Dunmoor::Xmod
