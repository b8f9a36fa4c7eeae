#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvane
{

/** Hands immutable snapshots from the message thread to one audio thread without a lock.

    The message thread publishes a new snapshot with an atomic swap; the one it replaces is
    kept until no audio pass can still be reading it, then freed on the message thread. The
    audio thread counts its passes (odd while it reads), so a snapshot retired outside a pass,
    or during a pass that has ended since, is known to be unused.
*/
template <typename Snapshot>
class SnapshotExchange
{
public:
    /** Message thread: the audio thread reads this snapshot from its next pass on. */
    void publish (std::unique_ptr<const Snapshot> next)
    {
        auto previous = std::move (current);
        current = std::move (next);
        live.store (current.get());

        if (previous != nullptr)
            retired.push_back ({ std::move (previous), audioPasses.load() });

        releaseRetired();
    }

    /** Message thread: frees the retired snapshots no audio pass can still read. */
    void releaseRetired()
    {
        const auto passes = audioPasses.load();

        retired.erase (std::remove_if (retired.begin(), retired.end(),
                                       [passes] (const Retired& r)
                                       { return r.audioPassAtRetirement % 2 == 0 || r.audioPassAtRetirement != passes; }),
                       retired.end());
    }

    /** Audio thread, one at a time: calls read with the live snapshot, when there is one. */
    template <typename Reader>
    void read (Reader&& reader) noexcept
    {
        audioPasses.fetch_add (1);

        if (const auto* snapshot = live.load())
            reader (*snapshot);

        audioPasses.fetch_add (1);
    }

private:
    struct Retired
    {
        std::unique_ptr<const Snapshot> snapshot;
        std::uint64_t audioPassAtRetirement;
    };

    // Owned on the message thread; the audio thread sees only live.
    std::unique_ptr<const Snapshot> current;
    std::vector<Retired> retired;
    std::atomic<const Snapshot*> live { nullptr };
    // Incremented on entry to and exit from the audio thread's read: odd while it reads.
    std::atomic<std::uint64_t> audioPasses { 0 };
};

} // namespace korvane
