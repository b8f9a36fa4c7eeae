/*
 * Builds the oscillator lookup tables once and shares them. getShared() hands out the living set
 * or constructs a new one, and the constructor fills every table through createTables().
 */
#include "dunmoor/dsp/Wavetables.h"

#include <mutex>

namespace Dunmoor::DSP
{

namespace
{
constexpr int quarter = korvane::Wavetables::tableSize / 4;
}

Wavetables::Wavetables()
{
    Wavetables::createTables();
}

Wavetables::~Wavetables() = default;

std::shared_ptr<Wavetables> Wavetables::getShared()
{
    static std::mutex mutex;
    // The weak pointer does not keep the tables alive: they go with their last user, and the next
    // call builds them again.
    static std::weak_ptr<Wavetables> shared;

    // The lock is held during construction too, so two threads cannot build two sets.
    const std::lock_guard<std::mutex> lock (mutex);
    auto tables = shared.lock();

    if (tables == nullptr)
    {
        tables = std::make_shared<Wavetables>();
        shared = tables;
    }

    return tables;
}

void Wavetables::createTables()
{
    createNoiseTables();
    createSineTable();
    createQuarterSineTable();
    createRampTable();
    createPulseTable();
    createOwnTriangleTable();
}

void Wavetables::createRampTable()
{
    auto table = makeTable();

    // Falls from 0 towards -1 without reaching it.
    for (int i = 0; i < tableSize; ++i)
        table[static_cast<size_t> (i)] = -static_cast<float> (i) / static_cast<float> (tableSize);

    rampTable = std::move (table);
}

void Wavetables::createOwnTriangleTable()
{
    auto table = makeTable();
    constexpr auto q = static_cast<float> (quarter);

    for (int i = 0; i < tableSize; ++i)
    {
        const auto x = static_cast<float> (i);
        float value;

        // Rises from 0 to 1 at quarter, falls through 0 to -1 at 3 * quarter, then climbs back to
        // just below 0.
        if (i < quarter)
            value = x / q;
        else if (i <= 3 * quarter)
            value = -(x - 2.0f * q) / q;
        else
            value = x / q - 4.0f;

        table[static_cast<size_t> (i)] = value;
    }

    ownTriangleTable = std::move (table);
}

} // namespace Dunmoor::DSP
