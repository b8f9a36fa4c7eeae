#pragma once

#include <juce_core/juce_core.h>

namespace korvane::test
{

/** The product the fixture patches are made by. The test processors carry its name, so the
    folders and the "instrument" the patch managers accept follow from it, as in a product. */
inline const juce::String testProduct { "Dunmoor" };

} // namespace korvane::test
