/*
 * Answers from the compiler's own processor probe on x86 builds with a GNU-compatible compiler,
 * and false in other builds.
 */
#include "tarnex/dsp/ProcessorFeatures.h"

namespace Tarnex::ProcessorFeatures
{

bool has (Feature feature) noexcept
{
#if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
    // Fills the data the queries below read; a static initialiser may get here before the run-time
    // library has.
    __builtin_cpu_init();

    switch (feature)
    {
        case Feature::avx:    return __builtin_cpu_supports ("avx");
        case Feature::avx2:   return __builtin_cpu_supports ("avx2");
        case Feature::avx512: return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq");
        case Feature::avx512bw: return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512bw");
    }

    return false;
#else
    (void) feature;
    return false;
#endif
}

} // namespace Tarnex::ProcessorFeatures
