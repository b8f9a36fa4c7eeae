#pragma once

#include <cstddef>

namespace korvane::ohm::mppi
{

/** Reads a beat count written as a whole number, a fraction or a mixed number ("3", "1/4",
    "1 1/2"). The caller sets ok beforehand; it is cleared when the text is no finite,
    non-negative beat value, and the result is then 0. Shared by every family's tempo unit.
*/
double parseBeatFraction (const char* text, bool& ok);

/** 10^digits - 1: the largest number of that many digits. */
int largestNumberOfDigits (int digits) noexcept;

/** floor (value) as an int, 0 for NaN, saturated at INT_MIN and at largest. */
int saturatedWholeBeats (double value, int largest) noexcept;

struct BeatFractionText
{
    int numerator = 0;
    int denominator = 1;
};

/** The closest fraction n/d to a value in [0, 1) over a list of denominators in rising order,
    whose numerator and denominator fit the digit limits (or fit with one digit moved over).
    The search stops at the first denominator that does not fit, and before a long fraction
    (16ths and finer with a numerator above 8) where the numerator may have several digits:
    those read worse than a close short one. Shared by every family's tempo unit. */
BeatFractionText closestBeatFraction (double value, int maxNumerator, int maxDenominator,
                                      const int* denominators, std::size_t numDenominators) noexcept;

} // namespace korvane::ohm::mppi
