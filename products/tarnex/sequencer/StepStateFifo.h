#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace Tarnex
{

/** One step indicator change: step 0..15 lit or dark. */
struct Tarn_StepState
{
    int step = 0;
    bool on = false;
};

/** The step indicators' ring from the audio thread (one producer) to the editor's timer (one
    consumer): 8192 records, preallocated and lock-free. A push that finds the ring full is
    dropped; the indicators then lag until the editor catches up.
*/
class Tarn_StepStateFifo final
{
public:
    static constexpr int capacity = 8192;

    /** Audio thread. Gives false when the record was dropped. */
    bool push (Tarn_StepState state) noexcept;

    /** Editor thread: hands every waiting record to `consume`, oldest first; gives their number. */
    template <typename Consumer>
    int popAll (Consumer&& consume)
    {
        const auto scope = fifo.read (fifo.getNumReady());

        for (int i = 0; i < scope.blockSize1; ++i)
            consume (records[static_cast<size_t> (scope.startIndex1 + i)]);

        for (int i = 0; i < scope.blockSize2; ++i)
            consume (records[static_cast<size_t> (scope.startIndex2 + i)]);

        return scope.blockSize1 + scope.blockSize2;
    }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Tarn_StepState, capacity> records {};
};

} // namespace Tarnex
