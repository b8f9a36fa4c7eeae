#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane::ohm::dsp
{

/** Thirteen band-limited saw tables, one per octave of playing range, each 4096 signed 16-bit
    samples (16384 full scale) between one guard sample before and two after, so a cubic read
    never wraps. Level 12 is the naive saw, level m < 12 keeps the harmonics up to 2^(m-1)
    (the last one with its cosine part only), level 0 only the mean. Levels lie in descending
    order: level m's first sample is at 1 + (12 - m) x 4099.

    Built once per process, the first time it is asked for (thread-safe), then only read, from
    any thread.
*/
class WavetableData final
{
public:
    static constexpr int numLevels = 13;
    static constexpr int tableSize = 4096;
    static constexpr int levelStride = tableSize + 3;
    static constexpr int storeSize = numLevels * levelStride;

    using Store = std::array<std::int16_t, static_cast<std::size_t> (storeSize)>;

    /** The process's store, built on the first call. */
    static const WavetableData& get();

    /** The first table sample of a level (0..12); t[-1] and t[4096], t[4097] are its guards. */
    const std::int16_t* level (int m) const noexcept { return store.data() + levelOffset (m); }

    static constexpr int levelOffset (int m) noexcept { return 1 + (numLevels - 1 - m) * levelStride; }

    const Store& samples() const noexcept { return store; }

    /** How many stores this process has built (1 once built). */
    static int buildCount() noexcept;

private:
    WavetableData();

    Store store {};
};

/** Fills the levels below the naive saw by cutting its spectrum octave by octave. Lives only
    while the store is built (message thread, or whichever thread builds it first). */
class WavetableMipMapper final
{
public:
    virtual ~WavetableMipMapper() = default;

    /** Reads level 12 of the store and writes levels 11 down to 0. */
    void build (std::int16_t* store) const;
};

} // namespace korvane::ohm::dsp
