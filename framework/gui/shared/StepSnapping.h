#pragma once

#include <vector>

namespace korvane::gui
{

/** A list of allowed values and the two switches that make a control move only between them:
    `stepped` (the control has steps) and `engaged` (they apply now: a sequencer's notches
    always, a tempo-synchronised time only while its sync switch is on). The one snapping rule
    of every stepped control. */
struct StepSnapping
{
    std::vector<float> steps; // ascending
    bool stepped = false;
    bool engaged = false;

    bool isActive() const noexcept { return stepped && engaged && ! steps.empty(); }

    /** The step nearest to value: the first at or below it, the last at or above it, the upper
        neighbour on a tie. The value itself when there are no steps. */
    double nearest (double value) const noexcept;
};

} // namespace korvane::gui
