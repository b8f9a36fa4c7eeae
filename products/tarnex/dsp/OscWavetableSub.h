#pragma once

#include <cstdint>

namespace korvane::ohm::dsp
{

/** One voice oscillator reading the shared band-limited saw tables (WavetableData) with two
    read heads in 44-bit fixed-point phase (a period is 2^44): the first gives the saw, the
    difference of the two plus an offset a pulse of the saw's amplitude. Pitch words are 1/65536
    octave; the level is chosen so no harmonic passes half the oscillator rate. Integer
    arithmetic throughout. Audio thread; nothing allocates.
*/
class OscWavetableSub final
{
public:
    static constexpr std::uint32_t squareThreshold = 0x80000000u;

    OscWavetableSub();
    virtual ~OscWavetableSub() = default;

    /** Level, increment and second head for a pitch word at or below nyquistPitch - 1. */
    void setPitch (int clampedPitch) noexcept;

    /** The pulse's low part as a 32-bit fraction of the period, and its offset. */
    void applyPulse (std::uint32_t threshold, std::int16_t offset) noexcept;

    /** n samples: the saw into first, the pulse into second. */
    void process (std::int16_t* first, std::int16_t* second, int n) noexcept;

    /** 2^31 x 2^(x / 2^32) by the fixed-point polynomial. */
    static std::uint32_t exp2Fraction (std::uint32_t x) noexcept;

    int nyquistPitch = 0;
    int clampedPitch = 48;
    std::uint32_t appliedThreshold = squareThreshold;
    std::int16_t pulseOffset = 0;
    int level = 0;
    int shift = 0;
    int tableSize = 1;
    std::uint32_t mask = 0;
    std::uint64_t phase1 = 0;
    std::uint64_t phase2 = 0;
    std::uint64_t increment = 0;

private:
    void placeSecondHead() noexcept;
    std::uint64_t masked (std::uint64_t phase) const noexcept;
    std::int16_t read (std::uint64_t phase, const std::int16_t* table) const noexcept;

    const std::int16_t* store;
};

} // namespace korvane::ohm::dsp
