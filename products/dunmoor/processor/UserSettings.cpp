/*
 * Fills the "user" tree with defaults and repairs the two values that must stay in range. Repair
 * works in place on keys that exist and adds none, so a tree needs initialiseDefaults first to be
 * complete.
 */
#include "dunmoor/processor/UserSettings.h"

#include "dunmoor/processor/SettingsIds.h"

namespace Dunmoor
{

void UserSettings::initialiseDefaults (juce::ValueTree& tree)
{
    namespace ids = SettingsIds;
    tree.setProperty (ids::scaleFactor, 0.5, nullptr);
    tree.setProperty (ids::tailOffOnTransportStop, true, nullptr);
    tree.setProperty (ids::subBlockProcessingSize, defaultSubBlockSetting, nullptr);
    tree.setProperty (ids::upbFontSize, 1, nullptr);
    tree.setProperty (ids::timeoutLength, 1, nullptr);
    tree.setProperty (ids::macroAmountAdjustmentModifier, 1, nullptr);
    tree.setProperty (ids::showMacroHelperMessage, 1, nullptr);
    tree.setProperty (ids::steppedVcoTuneModifier, 0, nullptr);
    tree.setProperty (ids::polyPitchBend, false, nullptr);
    tree.setProperty (ids::extendedMode, true, nullptr);
    tree.setProperty (ids::activeMidiChannel, 0, nullptr);
}

int UserSettings::clampSubBlockSetting (int setting) noexcept
{
    return juce::jlimit (0, numSubBlockSettings - 1, setting);
}

void UserSettings::sanitise (juce::ValueTree& tree)
{
    namespace ids = SettingsIds;

    if (tree.hasProperty (ids::subBlockProcessingSize))
    {
        const auto stored = static_cast<int> (tree.getProperty (ids::subBlockProcessingSize));
        const auto clamped = clampSubBlockSetting (stored);

        // The type counts too: values read from XML arrive as text, so "2" is rewritten as the int
        // 2, while 7 becomes 3 and -1 becomes 0.
        if (clamped != stored || ! tree.getProperty (ids::subBlockProcessingSize).isInt())
            tree.setProperty (ids::subBlockProcessingSize, clamped, nullptr);
    }

    if (tree.hasProperty (ids::activeMidiChannel))
    {
        const auto stored = static_cast<int> (tree.getProperty (ids::activeMidiChannel));

        // Not clamped to the nearest channel: 17 becomes 0, all channels, because 16 would select
        // one particular channel.
        if (stored < 0 || stored > maxMidiChannel)
            tree.setProperty (ids::activeMidiChannel, 0, nullptr);
    }
}

} // namespace Dunmoor
