#pragma once

#include <juce_core/juce_core.h>

namespace korvane::test
{

/** Points the products' data folders at a fresh temporary folder for the lifetime of the
    object, and deletes that folder afterwards. */
class ScopedDataRoot
{
public:
    ScopedDataRoot();
    ~ScopedDataRoot();

    ScopedDataRoot (const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator= (const ScopedDataRoot&) = delete;

    const juce::File& root() const { return folder; }

private:
    juce::File folder;
    juce::String previous;
    bool hadPrevious = false;
};

} // namespace korvane::test
