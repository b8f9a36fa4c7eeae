#pragma once

#include <juce_core/juce_core.h>

#include <set>

namespace velotone
{

/** Prints one problem with a library on standard output: the library, the entry when there
    is one, and what is wrong. */
void printLibraryProblem (const juce::String& library, const juce::String& entry, const juce::String& what);

/** Prints each distinct problem once, however often a load meets it. Message thread. */
class LibraryProblems final
{
public:
    void report (const juce::String& library, const juce::String& entry, const juce::String& what);

private:
    std::set<juce::String> reported;
};

} // namespace velotone
