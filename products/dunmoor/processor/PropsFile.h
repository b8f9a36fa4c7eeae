#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor
{

/** The props file shared by every instance and build: a "props" tree holding copies of the
    "user" settings, the browser's "UPB_Props" and the controller map's "MIDICC".

    Writes replace the whole file in one step (a temporary file renamed over it), so instances
    saving at the same time leave one complete file: the last writer wins.
*/
struct PropsFile
{
    /** <user application data>/Korvane/Dunmoor/Data/props.korvane */
    static juce::File getDefaultFile();

    /** Writes the three trees in this order; an invalid tree is skipped. False when the file
        could not be written (nothing is reported to the user). */
    static bool save (const juce::File& file, const juce::ValueTree& user,
                      const juce::ValueTree& browserProperties, const juce::ValueTree& controllerMap);

    /** Every property of the file's "user" child that the tree already has takes the saved
        value (clamped where the audio side needs it); unknown keys are ignored and missing ones
        keep their values. A missing, unreadable or foreign file changes nothing. */
    static void loadUserSettings (const juce::File& file, juce::ValueTree& user);
};

} // namespace Dunmoor
