#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor
{

/** The "user" settings tree: preferences shared by every instance and build on the machine,
    kept in the props file. Of its keys only "tailOffOnTransportStop",
    "subBlockProcessingSize" and "activeMidiChannel" act on the sound. */
struct UserSettings
{
    static constexpr int numSubBlockSettings = 4;
    static constexpr int defaultSubBlockSetting = 2;
    static constexpr int maxMidiChannel = 16;

    /** Sets every user key to its default, in the settings' fixed order. */
    static void initialiseDefaults (juce::ValueTree& tree);

    /** The legal sub-block setting nearest to a stored one (0..3). */
    static int clampSubBlockSetting (int setting) noexcept;

    /** The sub-block length in samples for a stored setting: 8 << setting, clamped first. */
    static int subBlockSizeForSetting (int setting) noexcept { return 8 << clampSubBlockSetting (setting); }

    /** Clamps the keys whose stored values the audio side relies on: a sub-block setting
        outside 0..3 and a MIDI channel outside 0..16 (which falls back to all channels). */
    static void sanitise (juce::ValueTree& tree);
};

} // namespace Dunmoor
