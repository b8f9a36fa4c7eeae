#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** Tarnex's shared vocabulary: value-tree identifiers, parameter IDs, the cross-modulation
    suffixes, the step IDs and the beat-fraction tables the tempo-synced controls snap to.
    Built by static initialisation before any processor exists; read-only afterwards. */
namespace Tarnex::IDs
{

// Value-tree identifiers of the plug-in state, the user settings and the processor settings.
extern const juce::Identifier state, parameterData, processorData, isExtended, isSequencerVisible,
    isBrowserVisible, id, tailOffOnTransportStop, parameterDisplayTimerLength, userStateNode, globalTuning,
    preferredDefaultSequencerMode, globalTempo, distortionOversamplingFactor, reverbPreset, reverbLock,
    delayLock, distortionLock, noteLock, velocityLock, sequencerLock, bendRangeLock, sequencerSliderView,
    sequencerRecord, sequencerPlayMode, keyboardHold, lastAllocatedVoice, learn;

} // namespace Tarnex::IDs

namespace Tarnex::ParameterIDs
{

extern const juce::String Portamento, PortamentoState, OctaveShift, NoiseType, PPCLfoRate, BendRange, KeyboardMode,
    Polyphony, Vintage, GlobalA440, GlobalTempo, Unison, DetuneAmount, Hold, PPCSync, LFOSync, XModSync, DelaySync,
    VCO1FreqCoarse, VCO1FreqFine, VCO1FmEnvDepth, VCO1FmShDepth, VCO1PulseWidth, VCO1PwmDepth, VCO1FmLfoShape,
    VCO1FmEnvSource, VCO1PwmSource, VCOLfoMode, VCOEnvDepth, LFORetrigger, LFOFreq, SineLfo, SquareLfo, PwmLfoDepth,
    PwmEnvDepth, SHLevel1, SHLevel2, SHSource1, SHSource2, SHTriggerSource, SHOutputLag, SubOscAmp, VCFFreq,
    VCFResonance, FilterType, HPFCutoff, VCAGain, NoiseAmp, VCO1Amp, SawAmp, PulseAmp, KbrdTrack, VCFLfoModDepth,
    VCFEnvModDepth, VCFModDepth, VCFModSrc, VCFVelocity, VCAModAmount, VCAVelocity, VCO1Shape, KeyboardTrackSwitch,
    VCFLfoModSource, VCFEnvModSource, VCAModSource, ADSRAttack, ADSRDecay, ADSRSustain, ADSRRelease, ADSRRepeat,
    ADSREnvTriggerSource, ADSRAutoRepeat, OutputAmp, PanMode, PanSpread, DelayPPMode, DelayAmount, DelayFeedback,
    DelayTimeL, DelayTimeR, DelayState, DelayTimeSync;

// The cross-modulation suffixes, declared here in their order.
extern const juce::String LfoRate, LfoDepth, LfoShape, LfoSnH, LfoSmooth, LfoResync, LfoFadeIn, EnvAttack, EnvDecay,
    EnvSusTime, EnvSusLvl, EnvRelease, EnvAmp, EnvVelo;

extern const juce::String ReverbState, ReverbPredelay, ReverbSize, ReverbDamping, ReverbModFreq, ReverbModDepth,
    ReverbDecay, ReverbMix, DistGain, DistAutoGain, DistState, DistortionType, DistortionTone;

/** "Step1Velocity" .. "Step16Velocity" and "Step1Note" .. "Step16Note", by step 0..15. */
extern const juce::StringArray stepVelocityIds, stepNoteIds;

extern const juce::String SequencerLength, SequencerSwing, SequencerRate, Record, BaseNote, Scale, SeqArpMode,
    SequencerNoteOrder, OctaveRange, SequencerRandomiseLowerLimit, SequencerRandomiseUpperLimit, SequencerRandomiseKey;

/** The fourteen suffixes in order. */
extern const juce::StringArray xmodSuffixes;

} // namespace Tarnex::ParameterIDs

namespace Tarnex::BeatTables
{

/** Ascending beat values; each is the float nearest to its fraction. */
extern const std::vector<float> delaySyncRates, sampleHoldRates, lfoRates, lfoTimesFromZero, envelopeTimesFromZero;

/** Names of the fractions ("1/32" .. "10", "1 1/2" for 3/2), by exact value. */
extern const std::map<float, juce::String> fractionNames;

/** The name of v snapped to the table, or the snapped value as a number when unnamed. */
juce::String snappedFractionName (const std::vector<float>& table, float v);

} // namespace Tarnex::BeatTables
