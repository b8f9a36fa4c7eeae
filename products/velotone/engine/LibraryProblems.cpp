#include "velotone/engine/LibraryProblems.h"

#include <iostream>

namespace velotone
{
namespace
{
    juce::String describe (const juce::String& library, const juce::String& entry, const juce::String& what)
    {
        auto text = "Velotone: library " + library.quoted();

        if (entry.isNotEmpty())
            text << ", entry " << entry.quoted();

        return text + ": " + what;
    }
} // namespace

void printLibraryProblem (const juce::String& library, const juce::String& entry, const juce::String& what)
{
    std::cout << describe (library, entry, what) << std::endl;
}

void LibraryProblems::report (const juce::String& library, const juce::String& entry, const juce::String& what)
{
    if (reported.insert (describe (library, entry, what)).second)
        printLibraryProblem (library, entry, what);
}

} // namespace velotone
