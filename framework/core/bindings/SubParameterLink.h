#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane
{

/** What a SubParameterLink hands a host change to: one modulator of one voice. Called on
    whichever thread reports the change (or, for offsets, the audio thread); must neither
    allocate nor block. */
class SubParameterReceiver
{
public:
    /** The host parameter behind sub-parameter `index` has a new normalised value. */
    virtual void subParameterChanged (int index, float normalisedValue, const juce::RangedAudioParameter& host) noexcept = 0;

    /** Stores this voice's macro offset for sub-parameter `index`; false when offsets do not
        apply to it. The link then re-sends the host value to this receiver alone. */
    virtual bool subParameterOffsetChanged (int index, float offset) noexcept = 0;

protected:
    ~SubParameterReceiver() = default;
};

/** The one listener of a modulator sub-parameter's host parameter, shared by that
    sub-parameter in every voice.

    Every voice's destination carries the same fifteen sub-parameters; one listener per host
    parameter instead of one binding per voice keeps each voice's share to its own ramp state.
    Receivers are added while the stages are built (message thread) in voice order, so
    receiver v is voice v's. A change is handed to every receiver on the reporting thread.
*/
class SubParameterLink final : public juce::AudioProcessorParameter::Listener
{
public:
    /** The most receivers one link serves: one per voice. */
    static constexpr size_t maxReceivers = 16;

    SubParameterLink (juce::RangedAudioParameter& hostParameter, int subParameterIndex);
    ~SubParameterLink() override;

    /** Appends a receiver (construction only); false when the link is full. */
    bool add (SubParameterReceiver& receiver);

    /** Drops a receiver that is going away; waits for a change being handed out meanwhile. */
    void forget (SubParameterReceiver& receiver);

    bool serves (const SubParameterReceiver& receiver) const noexcept;

    /** Hands voice `receiverIndex` its new macro offset; an index without a receiver is ignored. */
    void applyMacroOffset (size_t receiverIndex, float offset) noexcept;

    size_t size() const noexcept                                 { return count; }
    int getSubParameterIndex() const noexcept                    { return index; }
    juce::RangedAudioParameter& getHostParameter() const noexcept { return *host; }
    const juce::String& getParameterId() const noexcept          { return host->paramID; }

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

private:
    /** False for a value that is not a number or while the host parameter is locked. */
    bool accepts (float normalisedValue) const noexcept;

    juce::RangedAudioParameter* host;
    std::array<std::atomic<SubParameterReceiver*>, maxReceivers> receivers {};
    std::uint8_t count = 0;
    std::uint8_t index;

    JUCE_DECLARE_NON_COPYABLE (SubParameterLink)
};

/** The links of one instance, one per sub-parameter host ID, sorted by ID.

    Filled while the stages are built (message thread); after that only forget() changes
    receivers, so find() is safe on the audio thread without a lock.
*/
class SubParameterLinks
{
public:
    SubParameterLinks() = default;

    /** Adds the receiver to the link of the host parameter `id` (made on first use) and
        returns the link; null when the state holds no such parameter or the link is full. */
    SubParameterLink* connect (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                               int subParameterIndex, SubParameterReceiver& receiver);

    /** The link of a host ID, or null. Safe on the audio thread. */
    SubParameterLink* find (const juce::String& id) const noexcept;

    /** Drops the receiver from every link (it is being destroyed). */
    void forget (SubParameterReceiver& receiver);

    size_t size() const noexcept { return links.size(); }

private:
    std::vector<std::unique_ptr<SubParameterLink>> links;

    JUCE_DECLARE_NON_COPYABLE (SubParameterLinks)
};

} // namespace korvane
