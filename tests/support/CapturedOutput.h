/*
 * Points std::cout at a string buffer while an object lives and returns the text as lines; printf
 * and std::cerr are not captured.
 */
#pragma once

#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test
{

/** Collects what is written to standard output while it lives. */
class CapturedOutput
{
public:
    CapturedOutput() : previous (std::cout.rdbuf (text.rdbuf())) {}
    // Must restore the old buffer before text is destroyed, or std::cout would keep a dangling
    // pointer.
    ~CapturedOutput() { std::cout.rdbuf (previous); }

    CapturedOutput (const CapturedOutput&) = delete;
    CapturedOutput& operator= (const CapturedOutput&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream in (text.str());

        for (std::string line; std::getline (in, line);)
            result.push_back (line);

        return result;
    }

    /** The lines that contain every one of the words. */
    std::vector<std::string> linesWith (std::initializer_list<const char*> words) const
    {
        std::vector<std::string> result;

        for (const auto& line : lines())
        {
            // Words match as case-sensitive substrings in any order, and an empty list matches
            // every line.
            bool all = true;

            for (const auto* word : words)
                all = all && line.find (word) != std::string::npos;

            if (all)
                result.push_back (line);
        }

        return result;
    }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

} // namespace korvane::test
