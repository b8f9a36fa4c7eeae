#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <utility>

/** Copied content that can be written back somewhere. */
template <typename Content>
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void paste() = 0;

    Content entries {};
};

/** The fourteen modulation settings of one Tarnex destination as (ID suffix, normalised
    value) pairs, ready to be written onto another destination.

    The editor's cross-modulation panel fills the entries, raises hasContent and sets the
    destination; a member of the processor. Message thread.
*/
class XModClipboard final : public Clipboard<std::array<std::pair<juce::String, float>, 14>>
{
public:
    /** Writes every entry to destination ID + suffix in one new undo transaction; the host and
        every listener hear of each change. Entries without a parameter are skipped. Without
        content, destination or state nothing happens and no transaction opens. */
    void paste() override;

    bool hasContent = false;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* destination = nullptr;
};
