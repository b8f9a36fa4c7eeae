/*
 * Carries a program change from the audio thread to a patch name on the message thread. Tree
 * changes rebuild one bit per slot, set when the slot is free. processMidi stores the program and
 * tests its bit, and handleAsyncUpdate then reads the name from the tree itself, so the bits
 * decide only whether an update is triggered.
 */
#include "upb-earlier/KVJuce_UPB_ProgChangeReciever.h"

#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace ids = KVJuce_UPB_IDs;

static_assert (KVJuce_UPB_BrowserProperties::numProgramChangeSlots % 64 == 0, "the free-slot words hold 64 programs each");

KVJuce_UPB_ProgChangeReciever::KVJuce_UPB_ProgChangeReciever (std::shared_ptr<juce::ValueTree> properties)
    : browserProperties (std::move (properties))
{
    if (browserProperties != nullptr)
        browserProperties->addListener (this);

    refreshFreeSlots();
}

KVJuce_UPB_ProgChangeReciever::~KVJuce_UPB_ProgChangeReciever()
{
    // JUCE requires that no update is pending when an AsyncUpdater is destroyed.
    cancelPendingUpdate();

    if (browserProperties != nullptr)
        browserProperties->removeListener (this);
}

void KVJuce_UPB_ProgChangeReciever::processMidi (const juce::MidiBuffer& midi) noexcept
{
    bool trigger = false;

    for (const auto event : midi)
    {
        // The high nibble 0xC marks a program change and the low nibble is the channel, so the
        // bytes 0xC5 0x07 select program 7 on channel 6.
        if (event.numBytes < 2 || (event.data[0] & 0xf0) != 0xc0)
            continue;

        // The mask keeps the program within 0 to 127, which isFree relies on for its array index.
        const auto program = static_cast<int> (event.data[1] & 0x7f);
        pendingProgram.store (program, std::memory_order_release);

        // A free slot loads nothing; a later change in the same block can still trigger.
        trigger = trigger || ! isFree (program);
    }

    if (trigger)
        triggerAsyncUpdate();
}

void KVJuce_UPB_ProgChangeReciever::handleAsyncUpdate()
{
    const auto program = pendingProgram.load (std::memory_order_acquire);
    juce::String name;

    // A position without a slot gives an invalid tree, whose property reads as an empty string.
    if (browserProperties != nullptr && program >= 0)
        name = browserProperties->getChildWithName (ids::ProgChangeSlots).getChild (program)[ids::assigned_patch].toString();

    // The last change may name a free slot: that must not select a patch called "Empty".
    if (name == KVJuce_UPB_BrowserProperties::emptySlot)
        name.clear();

    if (loadCallback)
        loadCallback (name);
}

bool KVJuce_UPB_ProgChangeReciever::isFree (int program) const noexcept
{
    // Program 70 is bit 6 of word 1, as 70 / 64 = 1 and 70 % 64 = 6.
    const auto word = freeSlots[static_cast<size_t> (program / programsPerWord)].load (std::memory_order_relaxed);
    return ((word >> (program % programsPerWord)) & 1u) != 0;
}

void KVJuce_UPB_ProgChangeReciever::refreshFreeSlots()
{
    // Built aside and stored word by word, so the audio thread never sees a half-filled word.
    std::array<std::uint64_t, KVJuce_UPB_BrowserProperties::numProgramChangeSlots / programsPerWord> words {};

    if (browserProperties != nullptr)
    {
        // A missing slot is not free: its program change triggers an update that loads nothing.
        const auto slots = browserProperties->getChildWithName (ids::ProgChangeSlots);
        // Extra children in the tree are ignored; without the limit they would index past the last
        // word.
        const auto count = juce::jmin (slots.getNumChildren(), KVJuce_UPB_BrowserProperties::numProgramChangeSlots);

        for (int program = 0; program < count; ++program)
            if (slots.getChild (program)[ids::assigned_patch].toString() == KVJuce_UPB_BrowserProperties::emptySlot)
                words[static_cast<size_t> (program / programsPerWord)] |= std::uint64_t { 1 } << (program % programsPerWord);
    }

    for (size_t i = 0; i < words.size(); ++i)
        freeSlots[i].store (words[i], std::memory_order_relaxed);
}
