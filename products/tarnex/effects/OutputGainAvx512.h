#pragma once

namespace Tarnex
{

/** x[0..n-1] *= gain, sixteen samples a step: each product rounds as the scalar one does. Built
    with AVX-512 (F): call it only where the processor has it. */
void multiplyByGainAvx512 (float* x, float gain, int n) noexcept;

} // namespace Tarnex
