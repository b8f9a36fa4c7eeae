#pragma once

#include <juce_core/juce_core.h>

namespace korvane::kvl
{

/** The error thrown by the container reader and its entry inputs.

    Carries the message, the unit that threw it, the line of the throwing statement and a
    numeric code (for instance -69999 with "Couldn't open file"). Plain value type: it is
    thrown and caught by copy.
*/
struct Exception
{
    Exception (const char* messageText, const char* sourceFileName, int lineNumber, int errorCode);

    juce::String message;
    juce::String sourceFile;
    int line = 0;
    int code = 0;
};

/** Codes shared by the reader's errors. */
namespace errorCodes
{
    constexpr int cannotOpen = -69999;
    constexpr int badFormat  = -64444;
}

} // namespace korvane::kvl
