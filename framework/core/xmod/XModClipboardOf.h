#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstddef>
#include <utility>

namespace korvane
{

/** Copied content that can be written back somewhere. */
template <typename Content>
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void paste() = 0;

    Content entries {};
};

/** The modulation settings of one destination, as (ID suffix, normalised value) pairs, ready
    to be written to another destination; each family's destinations have their own number
    of settings.

    The cross-modulation panel fills the entries, sets hasContent, and sets the destination
    before pasting. Runs on the message thread.
*/
template <std::size_t numSettings>
class XModClipboardOf final : public Clipboard<std::array<std::pair<juce::String, float>, numSettings>>
{
public:
    /** Writes every entry to destination ID + suffix as one undo step; the host and every
        listener hear of each change. Entries the state has no parameter for are skipped.
        Nothing happens, and no undo step opens, without content, destination or state. */
    void paste() override
    {
        if (! hasContent || destination == nullptr || state == nullptr)
            return;

        if (state->undoManager != nullptr)
            state->undoManager->beginNewTransaction (juce::String());

        const auto destinationId = destination->getParameterID();

        for (const auto& [suffix, value] : this->entries)
        {
            if (auto* parameter = state->getParameter (destinationId + suffix))
            {
                parameter->setValue (value);
                parameter->sendValueChangedMessageToListeners (value);
            }
        }
    }

    bool hasContent = false;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* destination = nullptr;
};

} // namespace korvane
