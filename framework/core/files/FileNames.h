#pragma once

#include <juce_core/juce_core.h>

namespace korvane
{

/** The text made safe to stand alone as one file-name component.

    Path separators, the characters : * ? " < > | and control characters become '_'; a run of
    dots becomes one dot; leading and trailing dots and spaces are dropped, so the result is
    never "..", never a hidden file and never ends where Windows would trim it. Empty when
    nothing is left.
*/
juce::String toFileNameComponent (const juce::String& text);

/** folder/fileName with the name taken as it is: juce::File::getChildFile would read a name
    that starts with "~" as a home folder. Meant for a name made by toFileNameComponent. */
juce::File childFileNamed (const juce::File& folder, const juce::String& fileName);

/** A file for a path read from a stored file or tree: empty unless the text is an absolute
    path (juce::File would expand a leading "~" and asserts on relative paths). */
juce::File fileFromStoredPath (const juce::String& path);

/** True when the file lies strictly below the folder, compared after ".." is resolved, so
    "folder/../elsewhere" does not count. An empty folder contains nothing. */
bool isInsideFolder (const juce::File& file, const juce::File& folder);

} // namespace korvane
