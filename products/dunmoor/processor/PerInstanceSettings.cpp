/*
 * Builds one instance's settings tree with its defaults and merges saved values into a live one.
 * The defaults also decide which keys exist: restore only fills keys the live tree already has, so
 * a new setting needs a default here before a saved value can come back.
 */
#include "dunmoor/processor/PerInstanceSettings.h"

#include "dunmoor/processor/SettingsIds.h"

namespace Dunmoor
{

juce::ValueTree PerInstanceSettings::create()
{
    juce::ValueTree tree (SettingsIds::perInstanceSettings);
    initialiseDefaults (tree);
    return tree;
}

// Overwrites values already set, so calling it on a live tree resets the instance. The nullptr
// arguments keep these changes out of the undo history.
void PerInstanceSettings::initialiseDefaults (juce::ValueTree& tree)
{
    namespace ids = SettingsIds;
    tree.setProperty (ids::referenceToneState, false, nullptr);
    tree.setProperty (ids::referenceToneTuning, 440.0, nullptr);
    tree.setProperty (ids::globalTempo, 120.0, nullptr);
    tree.setProperty (ids::keySeqView, 0, nullptr);
    tree.setProperty (ids::isBrowserVisible, false, nullptr);
    tree.setProperty (ids::oscilloscopeVisible, true, nullptr);
    // Stored as a parameter ID; the processor looks the parameter up when this property changes.
    tree.setProperty (ids::selectedParamId, "OscsMixerLevel", nullptr);
    tree.setProperty (ids::selectedXlfoParamId, "LfoDepth", nullptr);
    tree.setProperty (ids::selectedXadsrParamId, "EnvAmp", nullptr);
    tree.setProperty (ids::coronasAreVisible, 0, nullptr);
    tree.setProperty (ids::seqLock, false, nullptr);
    tree.setProperty (ids::seqNoteMacroView, 0, nullptr);
    tree.setProperty (ids::hpfLock, false, nullptr);
    tree.setProperty (ids::distortionLock, false, nullptr);
    tree.setProperty (ids::chorusLock, false, nullptr);
    tree.setProperty (ids::delayLock, false, nullptr);
    tree.setProperty (ids::reverbLock, false, nullptr);
    tree.setProperty (ids::pitchBendRangeLock, false, nullptr);
}

void PerInstanceSettings::restore (juce::ValueTree& live, const juce::ValueTree& state)
{
    // A state without this child gives an invalid tree with no properties, and the loop does
    // nothing.
    const auto saved = state.getChildWithName (SettingsIds::perInstanceSettings);

    for (int i = 0; i < saved.getNumProperties(); ++i)
    {
        const auto key = saved.getPropertyName (i);

        if (live.hasProperty (key))
            live.setProperty (key, saved.getProperty (key), nullptr);  // no change, no message
    }
}

} // namespace Dunmoor
