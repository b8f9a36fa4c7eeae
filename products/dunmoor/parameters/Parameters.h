#pragma once

#include "core/parameters/ProcessorParameterGroup.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/xmod/XModProcessorParameterGenerator.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Dunmoor
{

/** Dunmoor's host parameter set: builds every parameter once, owns the value-tree state made
    from them, and offers the operations the processor and editor run on the finished set
    (locking, ID lists, resets).

    The order of the parameters is part of the plug-in's interface: hosts, the state tree and
    saved projects see them in layout order. Some texts depend on another parameter's value
    ("LfoSync", "DelaySync", "FilterSlope"); they read it from the state when asked.
*/
class Parameters
{
public:
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;
    using Generator = Dunmoor::XModProcessorParameterGenerator;

    /** The tempo unit is the one the cross-modulation sub-parameters show their times with;
        it must outlive the set. The undo manager goes to the value-tree state and the macros. */
    Parameters (korvane::ohm::mppi::TimeUnit* tempoUnit, juce::AudioProcessor& processor, juce::UndoManager* undoManager);

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept             { return state; }
    const juce::AudioProcessorValueTreeState& getValueTreeState() const noexcept { return state; }

    /** All nineteen groups in their fixed order. The undo manager is passed on to the macros only. */
    Layout createParameterLayout (juce::UndoManager* undoManager);

    void addGlobal (Layout& layout, Generator& generator);
    void addLfo (Layout& layout, Generator& generator);
    void addOsc1 (Layout& layout, Generator& generator);
    void addOsc2 (Layout& layout, Generator& generator);
    void addSub (Layout& layout, Generator& generator);
    void addNoise (Layout& layout, Generator& generator);
    void addOsc1Mod (Layout& layout, Generator& generator);
    void addOsc2Mod (Layout& layout, Generator& generator);
    void addFilter (Layout& layout, Generator& generator);
    void addEnv1 (Layout& layout, Generator& generator);
    void addEnv2 (Layout& layout, Generator& generator);
    void addHpf (Layout& layout, Generator& generator);
    void addDistortion (Layout& layout, Generator& generator);
    void addChorus (Layout& layout, Generator& generator);
    void addDelay (Layout& layout, Generator& generator);
    void addReverb (Layout& layout, Generator& generator);
    void addSequencer (Layout& layout, Generator& generator);
    void addXmod (Layout& layout, Generator& generator);
    void addMacro (Layout& layout, Generator& generator, juce::UndoManager* undoManager);

    /** One percentage per (ID, display name), -1 .. 1 when bipolar, else 0 .. 1; default 0. */
    static void addDestinationAmounts (const std::vector<std::pair<const char*, const char*>>& amounts,
                                       korvane::ProcessorParameterGroup& group, bool bipolar);

    /** Sets or clears the parameter's lock flag; a cross-modulation destination takes its
        fifteen sub-parameters with it. Unknown IDs are ignored. Neither value nor listeners
        are touched. */
    void setParameterLocked (const juce::String& id, bool locked);

    /** The IDs one editor padlock locks together, by its settings key ("hpfLock", "seqLock",
        ...); empty for an unknown key. */
    static juce::StringArray getLockGroupIds (const juce::String& lockKey);

    /** Locks or unlocks a padlock's group. Locking the sequencer first ends recording. */
    void setLockGroupLocked (const juce::String& lockKey, bool locked);

    /** True for the ID of a cross-modulation LFO sub-parameter of this set: a destination's ID
        followed by one of the LFO suffixes. */
    bool isXlfoParameterId (const juce::String& id) const;

    static juce::StringArray getVelocityAmountIds();
    static juce::StringArray getAftertouchAmountIds();
    static juce::StringArray getControlWheelAmountIds();

    /** A destination's ID followed by the IDs of its envelope settings a slider shows. */
    static juce::StringArray getSliderParameterIds (const juce::String& destinationId);

    /** "SequencerArpSeqMode" and the other nine sequencer IDs. */
    static juce::StringArray getSequencerLockIds();

    /** Every cross-modulation sub-parameter back to its default, its listeners told. */
    void resetModulatorParameters();

    /** Every parameter back to its default, its listeners told. */
    void resetAllParameters();

private:
    bool isSwitchOn (const char* id) const;
    void resetParameters (bool modulatorsOnly);

    korvane::ohm::mppi::TimeUnit* timeUnit;
    juce::AudioProcessorValueTreeState state;

    JUCE_DECLARE_NON_COPYABLE (Parameters)
};

} // namespace Dunmoor
