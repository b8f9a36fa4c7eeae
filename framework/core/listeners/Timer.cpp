/*
 * Runs the assigned function on each tick until it returns true or is found empty.
 */
#include "core/listeners/Timer.h"

namespace korvane
{

void Timer::timerCallback()
{
    if (! callback || callback())
        stopTimer();
}

} // namespace korvane
