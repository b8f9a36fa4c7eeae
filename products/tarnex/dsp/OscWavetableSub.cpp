/*
 * Reads a saw and a pulse from shared wavetables with fixed-point phases. setPitch() picks the
 * table level and the phase increment, applyPulse() sets the distance between the two read heads,
 * and process() runs both heads through the table, in vector blocks first and single samples for
 * the rest. A phase holds the table index in its upper 32 bits and the fraction between samples in
 * the lower 32. nyquistPitch has to be set before setPitch(), and setPitch() called before
 * process(), as increment and mask start at 0.
 */
#include "tarnex/dsp/OscWavetableSub.h"

#include "tarnex/dsp/OscWavetableSubWide.h"
#include "tarnex/dsp/ProcessorFeatures.h"
#include "tarnex/dsp/SawTables.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace korvane::ohm::dsp
{

OscWavetableSub::OscWavetableSub()
    : store (WavetableData::get().samples().data())
{
}

std::uint32_t OscWavetableSub::exp2Fraction (std::uint32_t x) noexcept
{
    // The four constants add up to 2^31 - 1, so even x just below 2^32 cannot overflow the 32-bit
    // result. For x = 0x80000000 the result is 3036899792, against an exact value of about
    // 3037000500.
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
    // The threshold 0x80000000 reads as -2^31, which times 4096 is -2^43, half a period. Reading a
    // threshold as signed shifts the offset by a whole period at most, and the mask removes that.
    phase2 = masked (phase1 - offset);
}

void OscWavetableSub::setPitch (int p) noexcept
{
    clampedPitch = p;

    const std::int64_t d = static_cast<std::int64_t> (p) - nyquistPitch;
    // The distance below nyquistPitch in octaves, rounded up: d = -98304 (1.5 octaves below) gives
    // 2, and x holds the 0.5 octave left above -2.
    int octaves = static_cast<int> ((65535 - d) >> 16);
    const auto x = static_cast<std::uint32_t> (static_cast<std::uint64_t> (d) << 16);
    std::uint32_t e = exp2Fraction (x);

    if (octaves > 12)
    {
        // Past level 12 the increment shrinks by shifting e right instead. Shifting a 32-bit value
        // by 32 or more is undefined, hence the explicit 0.
        e = octaves - 12 >= 32 ? 0u : e >> (octaves - 12);
        octaves = 12;
    }

    if (octaves < 0)
        octaves = 0;

    level = octaves;
    // One octave below nyquistPitch, e is 2^31 and the increment 2^42, a quarter of the period per
    // sample.
    increment = static_cast<std::uint64_t> (e) << (12 - octaves);

    constexpr int tableShift = 12;

    if (shift != tableShift)
    {
        // Keeps the position within the period as the table grows to 4096 samples; from the
        // initial shift of 0 this happens on the first call.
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

    // Index 0 reads t[-1] and index 4095 reads t[4097], so a level needs one extra sample before
    // it and two after.
    const std::int64_t a = t[i - 1], b = t[i], c = t[i + 1], d = t[i + 2];
    // A cubic from b to c with end slopes (c - a) / 2 and (d - b) / 2. Samples 0, 0, 100, 100 give
    // c1 = 50, c3 = -100 and c2 = 150, and halfway t3 is 50.
    const std::int64_t c1 = (c - a) / 2;
    const std::int64_t c3 = (d - b) / 2 + c1 + 2 * (b - c);
    const std::int64_t c2 = -(c3 + (b - c) + c1);

    const std::int64_t t1 = (c3 * f) >> 32;
    const std::int64_t t2 = ((t1 + c2) * f) >> 32;
    const std::int64_t t3 = ((t2 + c1) * f) >> 32;
    return static_cast<std::int16_t> (b + t3);
}

#if defined (__SSE2__)
namespace
{
    // (v x f) >> 32 for signed v and unsigned f in each 32-bit lane, as the 64-bit arithmetic
    // gives it (the results fit in 32 bits): the unsigned product of v's bits, less f where v
    // is negative (its bits read 2^32 too high).
    inline __m128i mulHigh (__m128i v, __m128i f) noexcept
    {
        const __m128i even = _mm_srli_epi64 (_mm_mul_epu32 (v, f), 32);
        // _mm_mul_epu32 multiplies lanes 0 and 2 only, so lanes 1 and 3 are shifted down first;
        // the high halves of their products already lie in the right lanes.
        const __m128i odd = _mm_mul_epu32 (_mm_srli_epi64 (v, 32), _mm_srli_epi64 (f, 32));
        const __m128i high = _mm_or_si128 (even, _mm_and_si128 (odd, _mm_set_epi32 (-1, 0, -1, 0)));
        return _mm_sub_epi32 (high, _mm_and_si128 (_mm_srai_epi32 (v, 31), f));
    }

    // x / 2 rounded toward zero, as C++ divides.
    inline __m128i halve (__m128i x) noexcept
    {
        // Adding the sign bit first turns -3 into -1, where a bare shift gives -2.
        return _mm_srai_epi32 (_mm_add_epi32 (x, _mm_srli_epi32 (x, 31)), 1);
    }

    // The low 16 bits of each lane, sign-extended: the int16 conversion.
    inline __m128i toInt16 (__m128i x) noexcept
    {
        // Wraps instead of saturating: 40000 becomes -25536.
        return _mm_srai_epi32 (_mm_slli_epi32 (x, 16), 16);
    }

    // read() for four phases at once (lane k at index i[k], fraction f), lane by lane the same
    // integer arithmetic; the four table samples of a lane are one 8-byte load.
    inline __m128i readFour (const std::int16_t* t, const std::uint32_t* i, __m128i f) noexcept
    {
        const auto samplesAt = [t] (std::uint32_t index)
        {
            return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (t + index - 1));
        };

        const __m128i ab01cd01 = _mm_unpacklo_epi16 (samplesAt (i[0]), samplesAt (i[1]));
        const __m128i ab23cd23 = _mm_unpacklo_epi16 (samplesAt (i[2]), samplesAt (i[3]));
        const __m128i ab = _mm_unpacklo_epi32 (ab01cd01, ab23cd23);
        const __m128i cd = _mm_unpackhi_epi32 (ab01cd01, ab23cd23);

        // ab holds a0 to a3, then b0 to b3. Pairing each 16-bit sample with itself and shifting
        // right by 16 sign-extends it.
        const __m128i a = _mm_srai_epi32 (_mm_unpacklo_epi16 (ab, ab), 16);
        const __m128i b = _mm_srai_epi32 (_mm_unpackhi_epi16 (ab, ab), 16);
        const __m128i c = _mm_srai_epi32 (_mm_unpacklo_epi16 (cd, cd), 16);
        const __m128i d = _mm_srai_epi32 (_mm_unpackhi_epi16 (cd, cd), 16);

        const __m128i bc = _mm_sub_epi32 (b, c);
        const __m128i c1 = halve (_mm_sub_epi32 (c, a));
        const __m128i c3 = _mm_add_epi32 (_mm_add_epi32 (halve (_mm_sub_epi32 (d, b)), c1), _mm_add_epi32 (bc, bc));
        const __m128i c2 = _mm_sub_epi32 (_mm_setzero_si128(), _mm_add_epi32 (_mm_add_epi32 (c3, bc), c1));

        const __m128i t1 = mulHigh (c3, f);
        const __m128i t2 = mulHigh (_mm_add_epi32 (t1, c2), f);
        const __m128i t3 = mulHigh (_mm_add_epi32 (t2, c1), f);
        return toInt16 (_mm_add_epi32 (b, t3));
    }
}
#endif

namespace
{
#if defined (KV_OSC_WAVETABLE_AVX2)
    const bool avx2Available = Tarnex::ProcessorFeatures::has (Tarnex::ProcessorFeatures::Feature::avx2);
#else
    constexpr bool avx2Available = false;
#endif

#if defined (KV_OSC_WAVETABLE_AVX512)
    const bool avx512Available = Tarnex::ProcessorFeatures::has (Tarnex::ProcessorFeatures::Feature::avx512bw);
#else
    constexpr bool avx512Available = false;
#endif
}

bool OscWavetableSubWide::isAvailable() noexcept { return avx2Available; }

void OscWavetableSub::process (std::int16_t* first, std::int16_t* second, int n) noexcept
{
    const std::int16_t* table = store + WavetableData::levelOffset (level);
    // Samples done so far; each stage goes on from here. With the AVX2 stage alone before the
    // four-sample loop, n = 30 splits into 24, 4 and 2 single samples.
    int s = 0;

#if defined (__SSE2__)
    const std::uint64_t phaseMask = (static_cast<std::uint64_t> (mask) << 32) | 0xffffffffull;

 #if defined (KV_OSC_WAVETABLE_AVX512)
    if (avx512Available)
        s = OscWavetableSubWide::processSixteen (table, phase1, phase2, increment, phaseMask, pulseOffset, first, second, n);
 #endif

 #if defined (KV_OSC_WAVETABLE_AVX2)
    if (avx2Available)
        s += OscWavetableSubWide::process (table, phase1, phase2, increment, phaseMask, pulseOffset, first + s, second + s, n - s);
 #endif

    // Four samples at a time; the phases still advance one sample at a time, as below.
    const __m128i offset = _mm_set1_epi32 (pulseOffset);
    // Copied only now, since the AVX2 stage advances phase1 and phase2 by reference.
    std::uint64_t p1 = phase1, p2 = phase2;

    for (; s + 4 <= n; s += 4)
    {
        std::uint32_t i1[4], f1[4], i2[4], f2[4];

        for (int k = 0; k < 4; ++k)
        {
            i1[k] = static_cast<std::uint32_t> (p1 >> 32);
            f1[k] = static_cast<std::uint32_t> (p1);
            i2[k] = static_cast<std::uint32_t> (p2 >> 32);
            f2[k] = static_cast<std::uint32_t> (p2);
            p1 = (p1 + increment) & phaseMask;
            p2 = (p2 + increment) & phaseMask;
        }

        const auto fractions = [] (const std::uint32_t* f)
        {
            return _mm_set_epi32 (static_cast<int> (f[3]), static_cast<int> (f[2]), static_cast<int> (f[1]), static_cast<int> (f[0]));
        };

        const __m128i y = readFour (table, i1, fractions (f1));
        const __m128i y2 = readFour (table, i2, fractions (f2));
        const __m128i pulse = toInt16 (_mm_add_epi32 (_mm_sub_epi32 (y, y2), offset));

        // The saturating pack changes nothing, as both vectors already hold 16-bit values.
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (first + s), _mm_packs_epi32 (y, y));
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (second + s), _mm_packs_epi32 (pulse, pulse));
    }

    phase1 = p1;
    phase2 = p2;
#endif

    for (; s < n; ++s)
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
