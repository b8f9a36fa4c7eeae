#pragma once

/** The arctangent and logarithm approximations' constants, shared by KV_ArctanPair's vector
    paths so that every path computes the same values. Plain data only: this header is also
    compiled with a wider instruction set. */
namespace Tarnex::KV_ArctanPairCoefficients
{

// atan on [0, tan (pi / 8)] as z + z^3 P(z^2) / Q(z^2); Q's leading coefficient is 1.
constexpr double atanP[] { -8.750608600031904122785e-1, -1.615753718733365076637e1, -7.500855792314704667340e1,
                           -1.228866684490136173410e2, -6.485021904942025371773e1 };
constexpr double atanQ[] { 1.0, 2.485846490142306297962e1, 1.650270098316988542046e2, 4.328810604912902668951e2,
                           4.853903996359136964868e2, 1.945506571482613964425e2 };
constexpr double tan3PiOver8 = 2.41421356237309504880;
constexpr double middleFrom = 0.66;
constexpr double halfPi = 1.57079632679489661923;
constexpr double quarterPi = 0.78539816339744830962;
constexpr double halfPiLow = 6.123233995736765886130e-17;   // halfPi's rounding error

// log (m) = 2 atanh (s), s = (m - 1) / (m + 1): 2 s + 2 s^3 (1/3 + s^2/5 + ... + s^20/23).
constexpr double atanhSeries[] { 1.0 / 23, 1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13,
                                 1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3 };
constexpr double ln2High = 6.93147180369123816490e-01;   // few bits: k ln2High is exact
constexpr double ln2Low = 1.90821492927058770002e-10;
constexpr double sqrtTwo = 1.41421356237309504880;

} // namespace Tarnex::KV_ArctanPairCoefficients
