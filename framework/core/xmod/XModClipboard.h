#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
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

/** The fifteen modulation settings of one destination, as (ID suffix, normalised value)
    pairs, ready to be written to another destination.

    The cross-modulation panel fills the entries, sets hasContent, and sets the destination
    before pasting. Runs on the message thread.
*/
class XModClipboard : public Clipboard<std::array<std::pair<juce::String, float>, 15>>
{
public:
    /** Writes every entry to destination ID + suffix as one undo step; the host and every
        listener hear of each change. Entries the state has no parameter for are skipped.
        Nothing happens, and no undo step opens, without content or destination. */
    void paste() override;

    bool hasContent = false;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* destination = nullptr;
};

} // namespace korvane
