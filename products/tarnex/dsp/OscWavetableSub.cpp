#include "tarnex/dsp/OscWavetableSub.h"

#include "tarnex/dsp/SawTables.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace korvane::ohm::dsp
{

OscWavetableSub::OscWavetableSub()
    : store (WavetableData::get().samples().data())
{
}

std::uint32_t OscWavetableSub::exp2Fraction (std::uint32_t x) noexcept
{
    std::uint64_t t = 28633115u;

    for (const std::uint64_t c : { 114532461ull, 515396075ull, 1488921996ull })
        t = ((t * x) >> 32) + c;

    t = (t * x) >> 32;
    return static_cast<std::uint32_t> (t + 0x80000000ull);
}

std::uint64_t OscWavetableSub::masked (std::uint64_t phase) const noexcept
{
    return (phase & 0xffffffffull) | (static_cast<std::uint64_t> ((phase >> 32) & mask) << 32);
}

void OscWavetableSub::placeSecondHead() noexcept
{
    // The threshold as a signed 32-bit fraction of the period, in phase units.
    const auto offset = static_cast<std::uint64_t> (static_cast<std::int64_t> (static_cast<std::int32_t> (appliedThreshold)) * 4096);
    phase2 = masked (phase1 - offset);
}

void OscWavetableSub::setPitch (int p) noexcept
{
    clampedPitch = p;

    const std::int64_t d = static_cast<std::int64_t> (p) - nyquistPitch;
    int octaves = static_cast<int> ((65535 - d) >> 16);
    const auto x = static_cast<std::uint32_t> (static_cast<std::uint64_t> (d) << 16);
    std::uint32_t e = exp2Fraction (x);

    if (octaves > 12)
    {
        e = octaves - 12 >= 32 ? 0u : e >> (octaves - 12);
        octaves = 12;
    }

    if (octaves < 0)
        octaves = 0;

    level = octaves;
    increment = static_cast<std::uint64_t> (e) << (12 - octaves);

    constexpr int tableShift = 12;

    if (shift != tableShift)
    {
        phase1 <<= (tableShift - shift);
        shift = tableShift;
        tableSize = 1 << tableShift;
    }

    mask = static_cast<std::uint32_t> (tableSize - 1);
    phase1 = masked (phase1);
    placeSecondHead();
}

void OscWavetableSub::applyPulse (std::uint32_t threshold, std::int16_t offset) noexcept
{
    appliedThreshold = threshold;
    pulseOffset = offset;
    placeSecondHead();
}

// Two reads per sample per oscillator: forced inline, the compiler leaves it a call otherwise.
forcedinline std::int16_t OscWavetableSub::read (std::uint64_t phase, const std::int16_t* t) const noexcept
{
    const auto i = static_cast<std::int64_t> (phase >> 32);
    const std::int64_t f = static_cast<std::int64_t> (phase & 0xffffffffull);

    const std::int64_t a = t[i - 1], b = t[i], c = t[i + 1], d = t[i + 2];
    const std::int64_t c1 = (c - a) / 2;
    const std::int64_t c3 = (d - b) / 2 + c1 + 2 * (b - c);
    const std::int64_t c2 = -(c3 + (b - c) + c1);

    const std::int64_t t1 = (c3 * f) >> 32;
    const std::int64_t t2 = ((t1 + c2) * f) >> 32;
    const std::int64_t t3 = ((t2 + c1) * f) >> 32;
    return static_cast<std::int16_t> (b + t3);
}

void OscWavetableSub::process (std::int16_t* first, std::int16_t* second, int n) noexcept
{
    const std::int16_t* table = store + WavetableData::levelOffset (level);

    for (int s = 0; s < n; ++s)
    {
        const std::int16_t y = read (phase1, table);
        const std::int16_t y2 = read (phase2, table);

        first[s] = y;
        second[s] = static_cast<std::int16_t> (y - y2 + pulseOffset);

        phase1 = masked (phase1 + increment);
        phase2 = masked (phase2 + increment);
    }
}

} // namespace korvane::ohm::dsp
