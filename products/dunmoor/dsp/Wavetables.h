#pragma once

#include "core/dsp/Wavetables.h"

#include <memory>

namespace Dunmoor::DSP
{

/** Dunmoor's table set, read by every voice's oscillators and LFO. The tables are the same
    in every instance and never change after construction, so the instances of one process
    share a single set (getShared).

    It builds the two noise tables, sine, quarter sine, a falling ramp, the unipolar pulse and
    a triangle of its own that starts at 0. The square table and the framework's triangle are
    never built (their pointers stay null): nothing in this product reads them.
*/
class Wavetables : public korvane::Wavetables
{
public:
    Wavetables();
    ~Wavetables() override;

    /** The process's shared set: built by the first caller, freed with its last holder. Any
        thread but the audio thread (it may build the set). */
    static std::shared_ptr<Wavetables> getShared();

    /** Noise, sine, quarter sine, ramp, unipolar pulse, then the own triangle. */
    void createTables() override;

    /** T[i] = -i / 65536: 0 falling to just above -1 over the cycle. */
    void createRampTable() override;

    /** 0 rising to 1 at a quarter, falling to -1 at three quarters, rising back toward 0. */
    const float* getOwnTriangleTable() const noexcept { return ownTriangleTable.get(); }

private:
    void createOwnTriangleTable();

    Table ownTriangleTable;
};

} // namespace Dunmoor::DSP
