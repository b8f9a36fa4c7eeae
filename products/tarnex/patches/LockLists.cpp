/*
 * Maps each lock switch to the parameters it protects and sets their lock flags. A list function
 * names the identifiers, guardedParameters looks them up in the state and adds their
 * sub-parameters, and setLocked stores the flag in each parameter found. Tarn_PatchManager reads
 * the same flag before it applies a patch value.
 */
#include "tarnex/patches/LockLists.h"

#include "core/parameters/ProcessorParameterBase.h"
#include "tarnex/parameters/Constants.h"

namespace Tarnex::LockLists
{

namespace
{
namespace ID = ParameterIDs;

// Listed identifiers without a host parameter of their own stay in the lists, as stored
// settings name them; guardedParameters skips them.
const juce::String reverbModFreq ("ReverbModFreq"), reverbModDepth ("ReverbModDepth"), distortionType ("DistortionType");
} // namespace

juce::StringArray reverbLock()
{
    return { ID::ReverbState, ID::ReverbSize, ID::ReverbDamping, reverbModFreq, reverbModDepth, ID::ReverbDecay, ID::ReverbMix };
}

juce::StringArray delayLock()
{
    return { ID::DelayAmount, ID::DelayFeedback, ID::DelayTimeL, ID::DelayTimeR, ID::DelayState };
}

juce::StringArray distortionLock()
{
    return { ID::DistGain, ID::DistState, ID::DistortionTone, distortionType };
}

juce::StringArray bendRangeLock()
{
    return { ID::BendRange };
}

juce::StringArray noteLock()
{
    return ID::stepNoteIds;
}

juce::StringArray velocityLock()
{
    return ID::stepVelocityIds;
}

juce::StringArray sequencerLock()
{
    // The step notes and velocities come first, so this list covers what noteLock and velocityLock
    // cover, and the sequencer's general settings besides.
    juce::StringArray list (ID::stepNoteIds);
    list.addArray (ID::stepVelocityIds);
    list.addArray ({ ID::SequencerLength, ID::SequencerSwing, ID::SequencerRate, ID::Record, ID::BaseNote, ID::Scale,
                     ID::SeqArpMode, ID::SequencerNoteOrder, ID::OctaveRange });
    return list;
}

juce::Array<juce::RangedAudioParameter*> guardedParameters (const juce::StringArray& list,
                                                           juce::AudioProcessorValueTreeState& state)
{
    juce::Array<juce::RangedAudioParameter*> guarded;

    for (const auto& id : list)
    {
        auto* parameter = state.getParameter (id);

        if (parameter == nullptr)
            continue;

        guarded.add (parameter);

        // Sub-parameters are found by name alone, identifier plus suffix. A parameter without them
        // gives null for each suffix and adds only itself.
        for (const auto& suffix : ID::xmodSuffixes)
            if (auto* sub = state.getParameter (id + suffix))
                guarded.add (sub);
    }

    return guarded;
}

void setLocked (const juce::StringArray& list, juce::AudioProcessorValueTreeState& state, bool locked)
{
    // Parameters of another class carry no lock flag, so the cast passes them over.
    for (auto* parameter : guardedParameters (list, state))
        if (auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (parameter))
            base->locked.store (locked);
}

} // namespace Tarnex::LockLists
