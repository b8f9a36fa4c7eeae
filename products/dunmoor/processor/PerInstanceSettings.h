#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor
{

/** The settings of one instance ("perInstanceSettings"): view and panel state, the tuning
    reference and the tempo. Saved in the host state, never in the props file. */
struct PerInstanceSettings
{
    /** A new tree of type "perInstanceSettings" holding every default. */
    static juce::ValueTree create();

    /** Sets every per-instance key to its default, in the settings' fixed order. */
    static void initialiseDefaults (juce::ValueTree& tree);

    /** Takes the saved values of the state's "perInstanceSettings" child for the keys the live
        tree already has; unknown saved keys are ignored, keys missing from the save keep their
        values. Listeners hear only values that differ. */
    static void restore (juce::ValueTree& live, const juce::ValueTree& state);
};

} // namespace Dunmoor
