#pragma once

#include <juce_core/juce_core.h>

namespace korvane::upb
{

/** What the patch manager tells its listeners, in a header of its own so that a listener (a
    voice, an editor part) needs none of the patch browser's headers. Called on the message
    thread. */
class PatchManagerListener
{
public:
    virtual ~PatchManagerListener() = default;

    /** At the start of every load, before anything is applied. */
    virtual void patchLoadStarted() {}

    /** After a patch was applied or saved and became the current patch. */
    virtual void patchLoaded() {}

    /** After a save replaced the file of the current patch. */
    virtual void patchSaved() {}

    /** A text for the user, such as a save that failed. */
    virtual void showWarning (juce::String message) { juce::ignoreUnused (message); }
};

} // namespace korvane::upb
