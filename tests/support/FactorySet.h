#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace korvane::test
{

/** The patch files of a factory folder, in name order, so failures read the same every run. */
inline std::vector<juce::File> sortedPatchFiles (const juce::File& folder)
{
    std::vector<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.xml"))
        files.push_back (entry.getFile());
    std::sort (files.begin(), files.end());
    return files;
}

/** The middle value (the upper one of an even count); the values must not be empty. */
inline double medianOf (std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<long> (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

} // namespace korvane::test
