#pragma once

#include "tarnex/dsp/PrototypeBiquad.h"

#include <cstdint>

namespace Tarnex
{

/** The voice's noise: a 32-bit congruential generator whose bits make floats of random sign
    and magnitude in [0.5, 1), coloured by one of two fixed filters ("Pink" or "White").
    Audio thread; nothing allocates. */
class NoiseGen final
{
public:
    enum Colour : int
    {
        pink = 0,
        white = 1
    };

    NoiseGen();
    virtual ~NoiseGen() = default;

    /** Sets both colour filters up for this rate. */
    void setSampleRate (float rate);

    void selectColour (int colour) noexcept { selected = colour == pink ? &pinkFilter : &whiteFilter; }
    bool isPink() const noexcept { return selected == &pinkFilter; }

    /** n coloured samples into out. */
    void process (float* out, int n) noexcept;

    /** The next raw sample, before colouring. */
    float nextRaw() noexcept;

    void resetFilters() noexcept;

private:
    float sampleRate = 44100.0f;
    std::uint32_t state = 1;
    std::uint32_t orPattern = 0x3F000000u;
    PrototypeBiquad whiteFilter, pinkFilter;
    PrototypeBiquad* selected = &pinkFilter;
};

} // namespace Tarnex
