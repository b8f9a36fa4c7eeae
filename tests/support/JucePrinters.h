#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Readable GoogleTest failure messages for JUCE value types.
namespace juce
{
inline void PrintTo (const String& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo (const File& f, std::ostream* os) { *os << f.getFullPathName().toStdString(); }
inline void PrintTo (const StringArray& a, std::ostream* os) { *os << "{ \"" << a.joinIntoString ("\", \"").toStdString() << "\" }"; }
} // namespace juce
