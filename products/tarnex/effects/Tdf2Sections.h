#pragma once

#include "core/dsp/OnePoles.h"

#include <juce_dsp/juce_dsp.h>

namespace Tarnex
{

/** Second- and first-order filter sections in transposed direct form II whose arithmetic is
    juce::dsp::IIR::Filter's, operation for operation: the distortion runs several of them in
    one loop over a block, with states in registers, and sounds exactly as if each had filtered
    the block on its own. Coefficients come from a juce Coefficients object (normalised). Audio
    thread; plain values, nothing allocates. */
struct KV_Biquad final
{
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& c) noexcept
    {
        const float* raw = c.getRawCoefficients();
        b0 = raw[0], b1 = raw[1], b2 = raw[2], a1 = raw[3], a2 = raw[4];
    }

    float process (float x) noexcept
    {
        const float y = (x * b0) + s1;
        s1 = (x * b1) - (y * a1) + s2;
        s2 = (x * b2) - (y * a2);
        return y;
    }

    /** What the block filter does to its states after every block. */
    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

/** The first-order section, with its coefficients from a juce Coefficients object and the
    block filter's snap after every block. */
struct KV_OnePole final : korvane::dsp::FirstOrderSection
{
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& c) noexcept
    {
        FirstOrderSection::setCoefficients (c.getRawCoefficients());
    }

    void snapToZero() noexcept { juce::dsp::util::snapToZero (s1); }
};

} // namespace Tarnex
