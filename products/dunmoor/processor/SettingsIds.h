/*
 * Names the tree types and property keys under which settings and state are stored, each as one
 * Identifier shared by the whole program. Identifiers compare by pooled pointer, so a lookup with
 * these needs no text comparison. The quoted strings are the stored form: changing one leaves
 * values saved under the old text unread, while a C++ name can change freely.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Dunmoor::SettingsIds
{

// Tree types
inline const juce::Identifier user { "user" };
inline const juce::Identifier perInstanceSettings { "perInstanceSettings" };
inline const juce::Identifier props { "props" };
// The root type StateCodec::read asks for; a blob with another root gives an invalid tree.
inline const juce::Identifier state { "STATE" };
inline const juce::Identifier sequencerState { "SEQUENCER_STATE" };
inline const juce::Identifier macroData { "macro_data" };

// User settings
inline const juce::Identifier scaleFactor { "scaleFactor" };
inline const juce::Identifier tailOffOnTransportStop { "tailOffOnTransportStop" };
// Holds an index from 0 to 3, not a length: 2 means 8 << 2 = 32 samples.
inline const juce::Identifier subBlockProcessingSize { "subBlockProcessingSize" };
inline const juce::Identifier upbFontSize { "upbFontSize" };
// The text starts with a capital T, unlike the C++ name. Identifiers are case-sensitive, so
// "timeoutLength" would be another property.
inline const juce::Identifier timeoutLength { "TimeoutLength" };
inline const juce::Identifier macroAmountAdjustmentModifier { "macroAmountAdjustmentModifier" };
inline const juce::Identifier showMacroHelperMessage { "showMacroHelperMessage" };
inline const juce::Identifier steppedVcoTuneModifier { "steppedVcoTuneModifier" };
inline const juce::Identifier polyPitchBend { "polyPitchBend" };
inline const juce::Identifier extendedMode { "extendedMode" };
// 0 stands for all channels and 1 to 16 for a single one.
inline const juce::Identifier activeMidiChannel { "activeMidiChannel" };

// Per-instance settings
inline const juce::Identifier referenceToneState { "referenceToneState" };
inline const juce::Identifier referenceToneTuning { "referenceToneTuning" };
inline const juce::Identifier globalTempo { "globalTempo" };
inline const juce::Identifier keySeqView { "keySeqView" };
inline const juce::Identifier isBrowserVisible { "isBrowserVisible" };
inline const juce::Identifier oscilloscopeVisible { "oscilloscopeVisible" };
inline const juce::Identifier selectedParamId { "selectedParamId" };
inline const juce::Identifier selectedXlfoParamId { "selectedXlfoParamId" };
inline const juce::Identifier selectedXadsrParamId { "selectedXadsrParamId" };
inline const juce::Identifier coronasAreVisible { "coronasAreVisible" };
inline const juce::Identifier seqLock { "seqLock" };
inline const juce::Identifier seqNoteMacroView { "seqNoteMacroView" };
inline const juce::Identifier hpfLock { "hpfLock" };
inline const juce::Identifier distortionLock { "distortionLock" };
inline const juce::Identifier chorusLock { "chorusLock" };
inline const juce::Identifier delayLock { "delayLock" };
inline const juce::Identifier reverbLock { "reverbLock" };
inline const juce::Identifier pitchBendRangeLock { "pitchBendRangeLock" };

} // namespace Dunmoor::SettingsIds
