#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <set>

namespace velotone
{

/** Prints why a library file is left out of the list, on one line of standard output. */
void printRefusedLibrary (const juce::String& fileName, const juce::String& why);

/** Prints each distinct problem with a library's entries once, however often loading meets
    it: one line naming the library, the entry and what is wrong. Message thread or the
    loader thread (it takes a lock). */
class LibraryProblems final
{
public:
    void report (const juce::String& library, const juce::String& entry, const juce::String& what);

private:
    std::mutex lock;
    std::set<juce::String> reported;
};

} // namespace velotone
