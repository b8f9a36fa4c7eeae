/*
 * Names the host parameters as plain string constants, so that registration in Parameters.cpp, the
 * amount lists and the lock groups spell them alike. The IDs are also building blocks: modulation
 * companions are found by appending a suffix such as "LfoRate" to a destination's ID, so a new ID
 * must not equal an existing ID plus such a suffix.
 */
#pragma once

// The IDs of Dunmoor's host parameters. They are the keys of the plug-in state and of patches
// and the names the audio-side bindings attach to, so they never change.

namespace Dunmoor::ParameterIds
{

// Global
inline constexpr const char* Volume = "Volume";
// Registered through the modulation generator, unlike Vintage below, which is a plain percentage.
inline constexpr const char* Porta = "Porta";
inline constexpr const char* Vintage = "Vintage";
// Holds an index into aftertouchDestinations(); the AftDestAmount IDs below hold the depth for the
// separate destinations.
inline constexpr const char* AftertouchDestination = "AftertouchDestination";
inline constexpr const char* VelocityDestination = "VelocityDestination";
// The wheel's position as a parameter, -1 to 1 and resting at 0.
inline constexpr const char* PitchBendWheel = "PitchBendWheel";
// A whole number from 2 to 48, starting at 2.
inline constexpr const char* PitchBendRange = "PitchBendRange";
inline constexpr const char* PitchBendDestination = "PitchBendDestination";
inline constexpr const char* ControlWheel = "ControlWheel";
// Indexes modWheelDestinations(), which is shorter than the aftertouch and velocity list.
inline constexpr const char* ControlDestination = "ControlDestination";
inline constexpr const char* UnisonDetune = "UnisonDetune";
// Despite its name this is a 0..1 percentage shown as "Spread", not a choice between types.
inline constexpr const char* PanSpreadType = "PanSpreadType";
inline constexpr const char* Polyphony = "Polyphony";
// Stored as an index whose meaning is fixed by KeyboardModeChoice.
inline constexpr const char* KeyboardMode = "KeyboardMode";
// Signed, from -2 to 2, so 0 is the middle and not the lowest setting.
inline constexpr const char* OctaveUpDown = "OctaveUpDown";
inline constexpr const char* Hold = "Hold";

// Thirteen amounts from -1 to 1, declared in the order of aftertouchDestinations(). The pairing
// itself is made by position in aftertouchAmounts(), so a new ID here has no effect until it is
// entered there.
inline constexpr const char* AftDestAmountFilterFreq = "AftDestAmountFilterFreq";
inline constexpr const char* AftDestAmountGain = "AftDestAmountGain";
inline constexpr const char* AftDestAmountLfoRate = "AftDestAmountLfoRate";
inline constexpr const char* AftDestAmountOscsMixerLevel = "AftDestAmountOscsMixerLevel";
inline constexpr const char* AftDestAmountOsc2FineTune = "AftDestAmountOsc2FineTune";
inline constexpr const char* AftDestAmountSubFm = "AftDestAmountSubFm";
inline constexpr const char* AftDestAmountNoise = "AftDestAmountNoise";
inline constexpr const char* AftDestAmountOsc1ModLfo = "AftDestAmountOsc1ModLfo";
inline constexpr const char* AftDestAmountOsc1ModPwm = "AftDestAmountOsc1ModPwm";
inline constexpr const char* AftDestAmountOsc2ModLfo = "AftDestAmountOsc2ModLfo";
inline constexpr const char* AftDestAmountOsc2ModPwm = "AftDestAmountOsc2ModPwm";
inline constexpr const char* AftDestAmountMacro1 = "AftDestAmountMacro1";
inline constexpr const char* AftDestAmountMacro2 = "AftDestAmountMacro2";

// The velocity counterparts of the aftertouch amounts, with the same thirteen destinations and the
// same -1 to 1 range.
inline constexpr const char* VelDestAmountFilterFreq = "VelDestAmountFilterFreq";
inline constexpr const char* VelDestAmountGain = "VelDestAmountGain";
inline constexpr const char* VelDestAmountLfoRate = "VelDestAmountLfoRate";
inline constexpr const char* VelDestAmountOscsMixerLevel = "VelDestAmountOscsMixerLevel";
inline constexpr const char* VelDestAmountOsc2FineTune = "VelDestAmountOsc2FineTune";
inline constexpr const char* VelDestAmountSubFm = "VelDestAmountSubFm";
inline constexpr const char* VelDestAmountNoise = "VelDestAmountNoise";
inline constexpr const char* VelDestAmountOsc1ModLfo = "VelDestAmountOsc1ModLfo";
inline constexpr const char* VelDestAmountOsc1ModPwm = "VelDestAmountOsc1ModPwm";
inline constexpr const char* VelDestAmountOsc2ModLfo = "VelDestAmountOsc2ModLfo";
inline constexpr const char* VelDestAmountOsc2ModPwm = "VelDestAmountOsc2ModPwm";
inline constexpr const char* VelDestAmountMacro1 = "VelDestAmountMacro1";
inline constexpr const char* VelDestAmountMacro2 = "VelDestAmountMacro2";

// Pitch bend amounts run from 0 to 1, unlike the other three families, which can be negative.
inline constexpr const char* PbDestAmountBothOscs = "PbDestAmountBothOscs";
inline constexpr const char* PbDestAmountOsc1Only = "PbDestAmountOsc1Only";
inline constexpr const char* PbDestAmountOsc2Only = "PbDestAmountOsc2Only";
inline constexpr const char* PbDestAmountInvertOsc2 = "PbDestAmountInvertOsc2";

// Eight amounts; the mod wheel has no Gain, LfoRate, Osc2FineTune or macro destination.
inline constexpr const char* CtrlDestAmountFilterFreq = "CtrlDestAmountFilterFreq";
inline constexpr const char* CtrlDestAmountOscsMixerLevel = "CtrlDestAmountOscsMixerLevel";
inline constexpr const char* CtrlDestAmountSubFm = "CtrlDestAmountSubFm";
inline constexpr const char* CtrlDestAmountNoise = "CtrlDestAmountNoise";
inline constexpr const char* CtrlDestAmountOsc1ModLfo = "CtrlDestAmountOsc1ModLfo";
inline constexpr const char* CtrlDestAmountOsc1ModPwm = "CtrlDestAmountOsc1ModPwm";
inline constexpr const char* CtrlDestAmountOsc2ModLfo = "CtrlDestAmountOsc2ModLfo";
inline constexpr const char* CtrlDestAmountOsc2ModPwm = "CtrlDestAmountOsc2ModPwm";

// LFO
inline constexpr const char* LfoSpeed = "LfoSpeed";
inline constexpr const char* LfoDelay = "LfoDelay";
// Changes how LfoSpeed and LfoDelay are written and read as text.
inline constexpr const char* LfoSync = "LfoSync";
// An index into lfoShapes(). The shape parameters of the modulation companions end in "LfoShape"
// without the final s.
inline constexpr const char* LfoShapes = "LfoShapes";
inline constexpr const char* LfoRetrig = "LfoRetrig";

// Oscillators, sub, noise
inline constexpr const char* OscsMixerLevel = "OscsMixerLevel";
inline constexpr const char* Osc1Waveform = "Osc1Waveform";
inline constexpr const char* Osc2Detune = "Osc2Detune";
inline constexpr const char* Osc2Semitone = "Osc2Semitone";
// An index into osc2Ranges(), not the number shown: the stored 1 reads "8".
inline constexpr const char* Osc2Range = "Osc2Range";
inline constexpr const char* Osc2Waveform = "Osc2Waveform";
inline constexpr const char* Osc2Sync = "Osc2Sync";
inline constexpr const char* SubLevel = "SubLevel";
// An index as well, where 0 stands for "-1" and 1 for "-2".
inline constexpr const char* SubOct = "SubOct";
inline constexpr const char* SubWaveform = "SubWaveform";
inline constexpr const char* SubFm = "SubFm";
inline constexpr const char* NoiseLevel = "NoiseLevel";

// Oscillator modulation
inline constexpr const char* Osc1ModEnv = "Osc1ModEnv";
inline constexpr const char* Osc1ModLfo = "Osc1ModLfo";
// Runs from 0 to 1 with its neutral point at 0.5, as do the Env and Lfo amounts of both
// oscillators.
inline constexpr const char* Osc1ModPwAmount = "Osc1ModPwAmount";
inline constexpr const char* Osc1ModPwSource = "Osc1ModPwSource";
inline constexpr const char* Osc2ModEnv = "Osc2ModEnv";
inline constexpr const char* Osc2ModLfo = "Osc2ModLfo";
inline constexpr const char* Osc2ModPwAmount = "Osc2ModPwAmount";
inline constexpr const char* Osc2ModPwSource = "Osc2ModPwSource";

// Filter
inline constexpr const char* FilterSlope = "FilterSlope";
inline constexpr const char* FilterKeyboardTracking = "FilterKeyboardTracking";
// A knob position from 0 to 1, not hertz; FilterSlope decides which frequency it reads as.
inline constexpr const char* FilterFrequency = "FilterFrequency";
inline constexpr const char* FilterResonance = "FilterResonance";
// Its text is bipolar or a plain percentage depending on FilterSlope, while the stored range stays
// 0 to 1.
inline constexpr const char* FilterEnv = "FilterEnv";
inline constexpr const char* FilterLfo = "FilterLfo";

// Envelopes
inline constexpr const char* Env1Attack = "Env1Attack";
inline constexpr const char* Env1Decay = "Env1Decay";
// Uses a gain curve and starts at 1, whereas the envelope's other values start at 0.
inline constexpr const char* Env1Sustain = "Env1Sustain";
inline constexpr const char* Env1Release = "Env1Release";
inline constexpr const char* Env1Velocity = "Env1Velocity";
inline constexpr const char* Env2Attack = "Env2Attack";
inline constexpr const char* Env2Decay = "Env2Decay";
inline constexpr const char* Env2Sustain = "Env2Sustain";
inline constexpr const char* Env2Release = "Env2Release";
inline constexpr const char* Env2Velocity = "Env2Velocity";

// High-pass filter
inline constexpr const char* HpfState = "HpfState";
inline constexpr const char* HpfFrequency = "HpfFrequency";
inline constexpr const char* HpfResonance = "HpfResonance";
// A 12dB/24dB switch like FilterSlope, but the high-pass texts do not depend on it.
inline constexpr const char* HpfMode = "HpfMode";
inline constexpr const char* HpfKeyboardTracking = "HpfKeyboardTracking";

// Effects
inline constexpr const char* DistortionState = "DistortionState";
inline constexpr const char* DistortionDrive = "DistortionDrive";
inline constexpr const char* DistortionType = "DistortionType";
inline constexpr const char* DistortionTone = "DistortionTone";
inline constexpr const char* DistortionMix = "DistortionMix";

inline constexpr const char* ChorusState = "ChorusState";
inline constexpr const char* ChorusDepth = "ChorusDepth";
// Counts from 1 to 4, so it must not be used directly as a zero-based index.
inline constexpr const char* ChorusMode = "ChorusMode";
inline constexpr const char* ChorusRate = "ChorusRate";
inline constexpr const char* ChorusMix = "ChorusMix";

inline constexpr const char* DelayState = "DelayState";
inline constexpr const char* DelayTimeLeft = "DelayTimeLeft";
inline constexpr const char* DelayTimeRight = "DelayTimeRight";
// One switch sets the text form of both delay times.
inline constexpr const char* DelaySync = "DelaySync";
inline constexpr const char* DelayCrossfeed = "DelayCrossfeed";
// A 0..1 percentage and not a switch, although its neighbours DelaySync and DelayCrossfeed are
// switches.
inline constexpr const char* DelayLink = "DelayLink";
inline constexpr const char* DelayFeedback = "DelayFeedback";
inline constexpr const char* DelayAmount = "DelayAmount";

inline constexpr const char* ReverbState = "ReverbState";
inline constexpr const char* ReverbPredelay = "ReverbPredelay";
inline constexpr const char* ReverbSize = "ReverbSize";
inline constexpr const char* ReverbDecay = "ReverbDecay";
inline constexpr const char* ReverbModFreq = "ReverbModFreq";
inline constexpr const char* ReverbModDepth = "ReverbModDepth";
// Runs from -1 to 1 around 0 and is shown to the user as "Reverb Filter".
inline constexpr const char* ReverbDamping = "ReverbDamping";
inline constexpr const char* ReverbMix = "ReverbMix";

// Sequencer, cross-modulation, macros
inline constexpr const char* SequencerArpSeqMode = "SequencerArpSeqMode";
inline constexpr const char* SeqRate = "SeqRate";
inline constexpr const char* SeqSwing = "SeqSwing";
// Stored from 0 to 4 with 2 as its default, unlike OctaveUpDown, which stores a signed number.
inline constexpr const char* SeqOctave = "SeqOctave";
// The sequencer and the arpeggiator keep separate play modes because their lists differ: index 4
// is "Chord" for the arpeggiator and does not exist here.
inline constexpr const char* SeqPlayModeSeq = "SeqPlayModeSeq";
inline constexpr const char* SeqPlayModeArp = "SeqPlayModeArp";
inline constexpr const char* SeqPlayState = "SeqPlayState";
// Switched off by setLockGroupLocked before the sequencer group is locked.
inline constexpr const char* SeqRecord = "SeqRecord";
inline constexpr const char* SeqAccentStrength = "SeqAccentStrength";
inline constexpr const char* SeqArpProbability = "SeqArpProbability";

inline constexpr const char* XmodSync = "XmodSync";

// The macro IDs begin with a small letter, and lookups are case-sensitive.
inline constexpr const char* macro1 = "macro1";
inline constexpr const char* macro2 = "macro2";

} // namespace Dunmoor::ParameterIds
