/*
 * Finds the nearest step by binary search, once the empty list and values beyond the ends are
 * dealt with.
 */
#include "gui/shared/StepSnapping.h"

#include <algorithm>

namespace korvane::gui
{

double StepSnapping::nearest (double value) const noexcept
{
    if (steps.empty())
        return value;

    if (value <= steps.front())
        return steps.front();

    if (value >= steps.back())
        return steps.back();

    const auto upper = std::lower_bound (steps.begin(), steps.end(), value,
                                         [] (float step, double v) { return (double) step < v; });
    // A finite value now lies strictly between the first and last step, so upper has a
    // predecessor.
    const auto lower = upper - 1;

    return value - (double) *lower < (double) *upper - value ? (double) *lower : (double) *upper;
}

} // namespace korvane::gui
