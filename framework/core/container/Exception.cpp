#include "core/container/Exception.h"

namespace korvane::kvl
{
Exception::Exception (const char* messageText, const char* sourceFileName, int lineNumber, int errorCode)
    : message (juce::String::fromUTF8 (messageText)),
      sourceFile (juce::String::fromUTF8 (sourceFileName)),
      line (lineNumber),
      code (errorCode)
{
}
} // namespace korvane::kvl
