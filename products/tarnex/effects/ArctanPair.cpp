/*
 * Drives and shapes a stereo block on the widest vector paths the build and processor offer, then
 * finishes the leftover samples on the baseline path. The paths continue from the same x1 and f1,
 * the previous inputs and antiderivatives with left in the low lane, so a block can be split
 * between them without a seam. Scalar states are loaded first and stored back after process.
 * Without SSE2 the same interface runs two scalar shapers.
 */
#include "tarnex/effects/ArctanPair.h"

#include "tarnex/dsp/ProcessorFeatures.h"
#include "tarnex/effects/ArctanLanes.h"

namespace Tarnex
{

#if defined (__SSE2__)

using namespace ArctanLanes;

__m128d KV_ArctanPair::atan (__m128d u) noexcept   { return atanOf (u); }
__m128d KV_ArctanPair::log1p (__m128d v) noexcept  { return log1pOf (v); }

void KV_ArctanPair::load (const KV_Arctan& left, const KV_Arctan& right) noexcept
{
    // _mm_set_pd takes the high lane first, so left lands in lane 0, where store's storel picks it
    // up.
    x1 = _mm_set_pd (right.x1, left.x1);
    f1 = _mm_set_pd (right.f1, left.f1);
}

void KV_ArctanPair::store (KV_Arctan& left, KV_Arctan& right) const noexcept
{
    _mm_storel_pd (&left.x1, x1);
    _mm_storeh_pd (&right.x1, x1);
    _mm_storel_pd (&left.f1, f1);
    _mm_storeh_pd (&right.f1, f1);
}

namespace
{
using Tarnex::ProcessorFeatures::Feature;

#if defined (KV_ARCTAN_PAIR_AVX)
// Read once at start-up, so process tests a plain bool; until this initialiser has run it is zero,
// which selects another path.
const bool avxAvailable = ProcessorFeatures::has (Feature::avx);
#else
constexpr bool avxAvailable = false;
#endif

#if defined (KV_ARCTAN_PAIR_AVX512)
const bool avx512Available = ProcessorFeatures::has (Feature::avx512);
#else
constexpr bool avx512Available = false;
#endif
} // namespace

bool KV_ArctanPair::hasWidePath() noexcept { return avxAvailable || avx512Available; }

void KV_ArctanPair::process (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    // The widest path first; each leaves the samples it cannot take to the next.
    [[maybe_unused]] const auto skip = [&] (int done)
    {
        left += done;
        right += done;
        m -= done;
        // The gain ramp is indexed through offset, so it must move with the pointers: of 7 samples
        // with both wide paths, four go first, then two, and the last runs at offset + 6.
        offset += done;
        return m == 0;
    };

#if defined (KV_ARCTAN_PAIR_AVX512)
    if (avx512Available && skip (processAvx512 (left, right, m, g0, g1, step, offset)))
        return;
#endif

#if defined (KV_ARCTAN_PAIR_AVX)
    if (avxAvailable && skip (processAvx (left, right, m, g0, g1, step, offset)))
        return;
#endif

    processBaseline (left, right, m, g0, g1, step, offset);
}

void KV_ArctanPair::processBaseline (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    const bool ramp = step != 0.0f;

    for (int j = 0; j < m; ++j)
    {
        // Computed from the index, not accumulated, so a sample's gain does not depend on how the
        // block was split. With g0 = 0, step = 0.01, offset = 4 and j = 1, g is 0.05 and the input
        // is scaled by 3.95 x 0.4 = 1.58.
        const float g = ramp ? g0 + static_cast<float> (offset + j) * step : g1;
        const __m128 in = _mm_unpacklo_ps (_mm_load_ss (left + j), _mm_load_ss (right + j));
        const __m128 driven = _mm_mul_ps (_mm_mul_ps (_mm_set1_ps (59.0f * g + 1.0f), in), _mm_set1_ps (0.4f));
        const __m128 out = shape (driven, x1, f1);
        _mm_store_ss (left + j, out);
        _mm_store_ss (right + j, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }
}

#else

void KV_ArctanPair::load (const KV_Arctan& left, const KV_Arctan& right) noexcept
{
    a = left;
    b = right;
}

void KV_ArctanPair::store (KV_Arctan& left, KV_Arctan& right) const noexcept
{
    left = a;
    right = b;
}

bool KV_ArctanPair::hasWidePath() noexcept { return false; }

void KV_ArctanPair::process (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    processBaseline (left, right, m, g0, g1, step, offset);
}

void KV_ArctanPair::processBaseline (float* left, float* right, int m, float g0, float g1, float step, int offset) noexcept
{
    const bool ramp = step != 0.0f;

    for (int j = 0; j < m; ++j)
    {
        const float g = ramp ? g0 + static_cast<float> (offset + j) * step : g1;
        const float drive = 59.0f * g + 1.0f;
        left[j] = static_cast<float> (a.process (drive * left[j] * 0.4f) * 1.8);
        right[j] = static_cast<float> (b.process (drive * right[j] * 0.4f) * 1.8);
    }
}

#endif

} // namespace Tarnex
