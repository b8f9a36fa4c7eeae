/*
 * Looks the name up in a fixed table, testing the index for negative and too large values first.
 */
#include "dunmoor/widgets/ReverbTypeNames.h"

namespace Dunmoor
{

juce::String getReverbTypeName (int index)
{
    static constexpr const char* names[] { "1 (Slapback)", "2 (Small)", "3 (Medium)", "4 (Large)", "5 (Huge)" };
    return juce::isPositiveAndBelow (index, (int) std::size (names)) ? juce::String (names[index]) : juce::String();
}

} // namespace Dunmoor
