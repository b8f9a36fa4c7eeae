#pragma once

#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

/** Turns MIDI program changes into patch loads through the 128 slots of "ProgChangeSlots".

    processMidi (audio thread) reads no value tree: it stores the program number in an atomic
    and checks a snapshot of the free slots, two 64-bit atomic words that the message thread
    rewrites whenever the browser properties change. A program change on any channel whose
    slot is not free triggers the asynchronous update; the message thread then looks the slot
    up by position and hands its "assigned_patch" to loadCallback. Only the last program
    change before the update counts. processMidi allocates nothing and takes no lock.
*/
class KVJuce_UPB_ProgChangeReciever : public juce::AsyncUpdater,
                                      private juce::ValueTree::Listener
{
public:
    using LoadCallback = std::function<void (juce::String patchName)>;

    explicit KVJuce_UPB_ProgChangeReciever (std::shared_ptr<juce::ValueTree> browserProperties);
    ~KVJuce_UPB_ProgChangeReciever() override;

    /** Audio thread. The buffer is left unchanged: program changes still reach the synth. */
    void processMidi (const juce::MidiBuffer& midi) noexcept;

    /** Message thread: loadCallback with the pending slot's patch name ("" for a program
        number without a slot or a free slot). */
    void handleAsyncUpdate() override;

    /** Set by the patch manager; ignores its argument until then. Message thread. */
    LoadCallback loadCallback = [] (juce::String) {};

private:
    void refreshFreeSlots();
    bool isFree (int program) const noexcept;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { refreshFreeSlots(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override              { refreshFreeSlots(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override       { refreshFreeSlots(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override               { refreshFreeSlots(); }
    void valueTreeRedirected (juce::ValueTree&) override                                { refreshFreeSlots(); }

    static constexpr int programsPerWord = 64;

    std::shared_ptr<juce::ValueTree> browserProperties;
    std::array<std::atomic<std::uint64_t>, KVJuce_UPB_BrowserProperties::numProgramChangeSlots / programsPerWord> freeSlots {};
    std::atomic<int> pendingProgram { -1 };

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_ProgChangeReciever)
};
