/*
 * Puts one record into the ring for the reading thread, or refuses it at once when no slot is
 * free.
 */
#include "tarnex/sequencer/StepStateFifo.h"

namespace Tarnex
{

bool Tarn_StepStateFifo::push (Tarn_StepState state) noexcept
{
    if (fifo.getFreeSpace() < 1)
        return false;

    // The record becomes readable when scope is destroyed at the return, after it has been stored.
    const auto scope = fifo.write (1);

    if (scope.blockSize1 > 0)
        records[static_cast<size_t> (scope.startIndex1)] = state;
    else
        records[static_cast<size_t> (scope.startIndex2)] = state;

    return true;
}

} // namespace Tarnex
