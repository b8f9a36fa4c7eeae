#pragma once

namespace korvane::ohm::mppi
{

/** Reads a beat count written as a whole number, a fraction or a mixed number ("3", "1/4",
    "1 1/2"). The caller sets ok beforehand; it is cleared when the text is no finite,
    non-negative beat value, and the result is then 0. Shared by every family's tempo unit.
*/
double parseBeatFraction (const char* text, bool& ok);

} // namespace korvane::ohm::mppi
