#pragma once

/** What the processor running the program offers, for the loops built in files of their own
    for a wider instruction set and chosen at run time. */
namespace Tarnex::ProcessorFeatures
{

enum class Feature
{
    avx,
    avx2,
    avx512,   // the foundation and the double-word and quad-word instructions
    avx512bw  // the foundation and the byte and word instructions
};

/** True where the processor has the feature; false off x86. Safe to call from a static
    initialiser, before the run-time library's own have run. */
bool has (Feature feature) noexcept;

} // namespace Tarnex::ProcessorFeatures
