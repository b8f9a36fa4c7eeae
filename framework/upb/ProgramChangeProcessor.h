#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::upb
{

/** Answers MIDI program changes from the program-change slots of "UPB_Props".

    The audio thread never reads the value tree that the slot list edits. The processor keeps
    an immutable table of the slots (child n of "ProgChangeSlots" answers program n), rebuilt
    on the message thread whenever the browser properties change and published through an
    atomic pointer. processMidi only reads that table, stores the hit slot's number and
    triggers the asynchronous update; the message thread then hands the slot's path to
    loadCallback. Replaced tables are freed on the message thread once the audio thread can no
    longer be reading them.
*/
class ProgramChangeProcessor : public juce::AsyncUpdater,
                               private juce::ValueTree::Listener
{
public:
    using LoadCallback = std::function<void (const juce::String& path)>;

    explicit ProgramChangeProcessor (std::shared_ptr<juce::ValueTree> browserProperties);
    ~ProgramChangeProcessor() override;

    /** Audio thread. Looks up every program change of the block (any channel); the last hit
        of an assigned slot is the one handed on. The buffer is left unchanged. */
    void processMidi (const juce::MidiBuffer& midi) noexcept;

    /** Message thread: calls loadCallback with the pending slot's path (empty when the
        program number has no slot). */
    void handleAsyncUpdate() override;

    /** The slot the last program change hit, counted from 0; -1 before any or beyond the last slot. */
    int getPendingSlot() const noexcept { return pendingSlot.load(); }

    /** What to do with a slot's patch path; does nothing until the owner sets it. Message thread. */
    LoadCallback loadCallback;

private:
    struct Slot
    {
        juce::String path;
        bool assigned = false;
    };

    struct SlotTable
    {
        std::vector<Slot> slots;
    };

    struct RetiredTable
    {
        std::unique_ptr<SlotTable> table;
        std::uint32_t passAtRetirement;
    };

    void rebuildTable();
    void freeRetiredTables();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { rebuildTable(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override               { rebuildTable(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override        { rebuildTable(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override                { rebuildTable(); }
    void valueTreeRedirected (juce::ValueTree&) override                                 { rebuildTable(); }

    std::shared_ptr<juce::ValueTree> browserProperties;

    std::unique_ptr<SlotTable> ownedTable;       // the published table; message thread only
    std::atomic<const SlotTable*> table { nullptr };
    std::vector<RetiredTable> retired;           // message thread only

    // Odd while processMidi runs: tells the message thread whether a replaced table may
    // still be in use.
    std::atomic<std::uint32_t> audioPass { 0 };
    std::atomic<int> pendingSlot { -1 };

    JUCE_DECLARE_NON_COPYABLE (ProgramChangeProcessor)
};

} // namespace korvane::upb
