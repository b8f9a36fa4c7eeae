/*
 * Checks the parameter table at compile time, then serves lookups by linear scan that return
 * pointers into that static table, so callers never free a row.
 */
#include "velotone/engine/EngineParameters.h"

#include <cstring>

namespace velotone
{
namespace
{
    // rowOf() uses the enumerator as its index, so a misplaced row would give another parameter's
    // range.
    constexpr bool rowsAreInOrder()
    {
        for (std::size_t i = 0; i < engineParameterCount; ++i)
            if (static_cast<std::size_t> (engineParameters[i].parameter) != i)
                return false;

        return true;
    }

    // Starting j past i keeps a row from matching itself; a repeated ID would hide the later row
    // from findByDecimalId().
    constexpr bool decimalIdsAreUnique()
    {
        for (std::size_t i = 0; i < engineParameterCount; ++i)
            for (std::size_t j = i + 1; j < engineParameterCount; ++j)
                if (engineParameters[i].decimalId == engineParameters[j].decimalId)
                    return false;

        return true;
    }

    static_assert (rowsAreInOrder(), "each row sits at its enumerator's index");
    static_assert (decimalIdsAreUnique(), "a decimal ID names one row");
} // namespace

const EngineParameterRow* findByDecimalId (int decimalId) noexcept
{
    for (const auto& row : engineParameters)
        if (row.decimalId == decimalId)
            return &row;

    return nullptr;
}

// Matching is case-sensitive, and id must not be null because strcmp reads it unchecked.
const EngineParameterRow* findById (const char* id) noexcept
{
    for (const auto& row : engineParameters)
        if (std::strcmp (row.id, id) == 0)
            return &row;

    return nullptr;
}

EngineValues defaultEngineValues() noexcept
{
    EngineValues values {};

    // Slots follow the enumerator, so the last one, masterGain, gets -3 dB.
    for (const auto& row : engineParameters)
        values[static_cast<std::size_t> (row.parameter)] = row.defaultValue;

    return values;
}

} // namespace velotone
