#pragma once

#include <vector>

namespace korvane
{

/** The element of the ascending, non-empty `values` nearest to v; a tie goes to the upper one.
    Gives v back for an empty list and the first element for a NaN. */
float snapToNearestValue (const std::vector<float>& values, float v);

/** A quick e^x: e^n for the integer part n by repeated multiplication (tabled), a short series for the
    rest. Within about 0.1 % of e^x above zero and 0.3 % below. */
float fastExp (float x);

} // namespace korvane
