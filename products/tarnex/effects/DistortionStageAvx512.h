#pragma once

namespace Tarnex
{

/** The distortion's stereo chain as plain data, for its AVX-512 loop: that loop is built in a
    file of its own, which must instantiate no inline function a baseline caller could get. */
struct KV_DistortionLanes
{
    /** The up- and down-sampling sections' coefficient. */
    float coefficient = 0.0f;
    /** Each chain's sections as (low, band) pairs: up-sampling left and right, then
        down-sampling left and right. */
    float sections[4][8] {};
    /** The shelves' b0, b1, b2, a1, a2, s1 and s2, lanes: pre low left and right, pre high,
        post low, post high. */
    float shelves[7][8] {};
    /** The tone low-pass's b0, b1, a1 and s1, left and right. */
    float tone[4][2] {};
    /** The shaper's last input and antiderivative, left and right. */
    double shaperX1[2] {}, shaperF1[2] {};
};

/** The stereo chain over n samples of both channels in place, at the factor (4, 8 or 16),
    with the shaper's gain as KV_ArctanPair::process takes it (step, offset); the results are
    those of the baseline loop bit for bit. Built with AVX-512 (F and DQ): call it only where
    the processor has them. */
void processDistortionLanesAvx512 (KV_DistortionLanes& lanes, float* const* channels, int n, int factor, float g0,
                                   float g1, float step, int offset) noexcept;

} // namespace Tarnex
