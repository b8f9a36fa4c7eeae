/*
 * Writes library problems to standard output, using the whole text of a line as the key that holds
 * back repeats.
 */
#include "velotone/engine/LibraryProblems.h"

#include <iostream>

namespace velotone
{
void printRefusedLibrary (const juce::String& fileName, const juce::String& why)
{
    std::cout << "Velotone: library " << fileName.quoted() << " refused: " << why << std::endl;
}

void LibraryProblems::report (const juce::String& library, const juce::String& entry, const juce::String& what)
{
    const auto line = "Velotone: library " + library.quoted() + ", entry " + entry.quoted() + ": " + what;

    // Held during the print too, so simultaneous reports cannot interleave.
    const std::lock_guard<std::mutex> guard (lock);

    if (reported.insert (line).second)
        std::cout << line << std::endl;
}

} // namespace velotone
