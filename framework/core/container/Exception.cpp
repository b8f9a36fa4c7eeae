#include "core/container/Exception.h"

namespace korvane::kvl
{
inline namespace KORVANE_FAMILY_NAMESPACE
{
Exception::Exception (const char* messageText, const char* sourceFileName, int lineNumber, int errorCode)
    : message (juce::String::fromUTF8 (messageText)),
      sourceFile (juce::String::fromUTF8 (sourceFileName)),
      line (lineNumber),
      code (errorCode)
{
}
} // inline namespace KORVANE_FAMILY_NAMESPACE
} // namespace korvane::kvl
