#pragma once

#include <cstdint>

namespace korvane::ohm::dsp
{

/** The 31-bit linear congruential generator of the noise and chaotic LFO oscillators. */
class LfoRandom
{
public:
    /** Seeds from the low bits of the state's own address, so instances differ. */
    LfoRandom() noexcept
        : state (static_cast<int> (reinterpret_cast<std::uintptr_t> (&state) & 0x7fffffffu))
    {
    }

    /** The state that follows s: (12345 - 1043968403 s) mod 2^31 in wrapping 32-bit
        arithmetic.
    */
    static int next (int s) noexcept
    {
        const auto u = 12345u - 1043968403u * static_cast<std::uint32_t> (s);
        return static_cast<int> (u & 0x7fffffffu);
    }

    /** Advances the state and returns it (0 .. 2^31 - 1). */
    int draw() noexcept
    {
        state = next (state);
        return state;
    }

    int getState() const noexcept { return state; }
    void setState (int newState) noexcept { state = newState; }

private:
    int state;
};

} // namespace korvane::ohm::dsp
