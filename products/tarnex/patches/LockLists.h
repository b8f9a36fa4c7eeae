#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The host parameters each lock switch of "processor_data" guards, by identifier. A listed
    cross-modulated destination guards its fourteen sub-parameters as well. Any thread; the
    lists are built anew on each call.
*/
namespace Tarnex::LockLists
{

juce::StringArray reverbLock();
juce::StringArray delayLock();
juce::StringArray distortionLock();
juce::StringArray bendRangeLock();
juce::StringArray noteLock();
juce::StringArray velocityLock();
juce::StringArray sequencerLock();

/** The list's host parameters followed, for each destination, by its sub-parameters; listed
    identifiers that name no host parameter are left out. */
juce::Array<juce::RangedAudioParameter*> guardedParameters (const juce::StringArray& list,
                                                           juce::AudioProcessorValueTreeState& state);

/** Sets or clears the lock flag of every parameter the list guards. Message thread. */
void setLocked (const juce::StringArray& list, juce::AudioProcessorValueTreeState& state, bool locked);

} // namespace Tarnex::LockLists
