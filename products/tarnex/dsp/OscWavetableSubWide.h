#pragma once

#include <cstdint>

/** OscWavetableSub's sample loop on 256-bit integer lanes (AVX2) and on 512-bit ones
    (AVX-512), each built in a file of its own and chosen at run time: eight or sixteen samples
    of a head at a time, lane by lane the baseline's integer arithmetic, so the output is the
    same bit for bit. */
namespace korvane::ohm::dsp::OscWavetableSubWide
{

/** True where the processor runs the wide loop. */
bool isAvailable() noexcept;

/** As OscWavetableSub::process over the largest multiple of eight samples of n, reading
    `table`, stepping both phases by `increment` within `phaseMask`; returns how many samples
    it wrote. */
int process (const std::int16_t* table, std::uint64_t& phase1, std::uint64_t& phase2, std::uint64_t increment,
             std::uint64_t phaseMask, std::int16_t pulseOffset, std::int16_t* first, std::int16_t* second, int n) noexcept;

/** As process, sixteen samples at a time on 512-bit lanes (AVX-512 with the byte and word
    instructions), over the largest multiple of sixteen of n. */
int processSixteen (const std::int16_t* table, std::uint64_t& phase1, std::uint64_t& phase2, std::uint64_t increment,
                    std::uint64_t phaseMask, std::int16_t pulseOffset, std::int16_t* first, std::int16_t* second, int n) noexcept;

} // namespace korvane::ohm::dsp::OscWavetableSubWide
