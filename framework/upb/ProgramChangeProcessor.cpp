/*
 * Carries a program change from the audio thread to a patch load on the message thread. The audio
 * side leaves only a slot number behind, and the message thread looks up the path in its own
 * current table. A rebuild publishes a new table and parks the old one with the pass count read
 * after the swap; this or a later rebuild or update frees it.
 */
#include "upb/ProgramChangeProcessor.h"

#include "upb/Identifiers.h"

namespace korvane::upb
{

ProgramChangeProcessor::ProgramChangeProcessor (std::shared_ptr<juce::ValueTree> properties)
    : browserProperties (std::move (properties))
{
    if (browserProperties != nullptr)
        browserProperties->addListener (this);

    rebuildTable();
}

ProgramChangeProcessor::~ProgramChangeProcessor()
{
    cancelPendingUpdate();

    if (browserProperties != nullptr)
        browserProperties->removeListener (this);

    // The owner stops the audio thread before destroying the processor.
    table = nullptr;
}

void ProgramChangeProcessor::processMidi (const juce::MidiBuffer& midi) noexcept
{
    // The count goes up before the pointer is loaded; in the other order a rebuild could see an
    // even count and free the table this pass is about to read.
    audioPass.fetch_add (1);
    const auto* slots = table.load();

    bool hit = false;

    for (const auto event : midi)
    {
        if (event.numBytes < 2 || (event.data[0] & 0xf0) != 0xc0)
            continue;

        const auto program = static_cast<int> (event.data[1] & 0x7f);
        const auto inRange = slots != nullptr && static_cast<size_t> (program) < slots->slots.size();

        pendingSlot.store (inRange ? program : -1);
        hit = inRange && slots->slots[static_cast<size_t> (program)].assigned;
    }

    audioPass.fetch_add (1);

    if (hit)
        triggerAsyncUpdate();
}

void ProgramChangeProcessor::handleAsyncUpdate()
{
    freeRetiredTables();

    const auto index = pendingSlot.load();
    juce::String path;

    // The table may have been rebuilt with fewer slots since the number was stored, so the range
    // is checked again.
    if (ownedTable != nullptr && index >= 0 && static_cast<size_t> (index) < ownedTable->slots.size())
        path = ownedTable->slots[static_cast<size_t> (index)].path;

    if (loadCallback)
        loadCallback (path);
}

void ProgramChangeProcessor::rebuildTable()
{
    auto next = std::make_unique<SlotTable>();

    if (browserProperties != nullptr)
    {
        const auto slotTrees = browserProperties->getChildWithName (ids::progChangeSlots);
        next->slots.reserve (static_cast<size_t> (slotTrees.getNumChildren()));

        // Only the exact text "Empty" makes a slot unassigned.
        for (const auto& slot : slotTrees)
            next->slots.push_back ({ slot.getProperty (ids::path).toString(),
                                     slot.getProperty (ids::assignedPatch).toString() != "Empty" });
    }

    table.store (next.get());
    // Read after the store, so an even count means later passes get the new table. At 7 a pass is
    // running, and the old table stays until the count moves on, say to 8.
    const auto passAfterSwap = audioPass.load();

    if (ownedTable != nullptr)
        retired.push_back ({ std::move (ownedTable), passAfterSwap });

    ownedTable = std::move (next);
    freeRetiredTables();
}

void ProgramChangeProcessor::freeRetiredTables()
{
    // A table replaced while no pass ran (even count), or whose pass has since ended, is no
    // longer visible to the audio thread: every later pass loads the newer pointer.
    const auto now = audioPass.load();

    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [now] (const RetiredTable& r)
                                   { return (r.passAtRetirement & 1u) == 0 || r.passAtRetirement != now; }),
                   retired.end());
}

} // namespace korvane::upb
