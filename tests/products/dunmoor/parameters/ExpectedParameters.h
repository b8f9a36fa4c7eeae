/*
 * Holds the reference data for the parameter layout as constant tables, with no logic of its own.
 * One table gives the parameters, one the groups that cut the same sequence into consecutive
 * ranges, and one the suffixes from which generated ids are formed. They depend on each other: a
 * group boundary may name an id that has no row, such as VolumeLfoRate, which is the id Volume
 * followed by the first suffix. A change to the order or ids in one table therefore usually needs
 * a matching change in another.
 */
#pragma once

// Expected host parameters of Dunmoor, in layout order, written from the parameter tables:
// ID, display name, kind, default and the values at normalised 0 and 1 (in range units), then
// the texts at the default and at normalised 0, 0.5 and 1 (sync switches and filter slope off).
// Cross-modulation sub-parameters are not listed; each cross-modulated row stands for itself
// and the fifteen sub-parameters before it.

namespace dunmoor_test
{

// Besides the type of a parameter, the kind decides how many layout positions a row takes: sixteen
// for the two cross-modulated kinds and one for the rest. Volume is therefore at index 15, Porta
// at 31 and Vintage, which is a plain float, at 32. Giving a row the wrong kind shifts the
// position of everything after it.
enum class Kind
{
    // A continuous value with no generated sub-parameters. The rows of this kind run from 0 to 1
    // or from -1 to 1, so the midpoint is 0.5 or 0. The text is mostly a percentage, but
    // UnisonDetune reads "Off" at 0 and ReverbPredelay is shown in seconds.
    plainFloat,
    // A time in seconds, shown in milliseconds while its sync switch is off. The midpoint is
    // geometric, not linear: LfoDelay runs from 0.1 to 16, and the square root of 0.1 * 16 is
    // 1.265, hence "1265 ms". The delay times give the square root of 0.125 * 4, or "707 ms".
    tempoTime,
    // A whole number, used either as a count or as an index into a list of texts. When normalised
    // 0.5 falls between two steps, the expected texts follow rounding to the even number:
    // Polyphony reaches 8.5 and reads "8", ChorusMode reaches 2.5 and reads "2", and
    // PitchBendDestination reaches 1.5 and reads option 2, "Osc 2 Only".
    integer,
    // A switch that already counts as on at normalised 0.5, unlike the two-step integer SubOct,
    // which still shows its first text there. The texts need not be On and Off: FilterSlope and
    // HpfMode read "12dB" and "24dB". Every row of this kind defaults to 0.
    onOff,
    // A continuous value that is also a modulation destination, so its generated sub-parameters
    // come directly before it in the layout. Ranges vary and are not limited to 0 to 1: Osc2Detune
    // runs from -50 to 50 and ChorusRate from 0.1 to 3.
    crossModulated,
    // Used by LfoSpeed alone, which has the sub-parameters of a destination and the geometric
    // scale of a tempo time. Its value is a period in seconds but its text is a rate, so 16 s
    // reads "0.06 Hz" and 0.03125 s reads "32.00 Hz". The midpoint is the square root of 16 *
    // 0.03125, about 0.707 s, which gives "1.41 Hz".
    crossModulatedTempoTime,
    // Kept apart from plainFloat although the range and percentage texts are the same as for a 0
    // to 1 float. The two macro rows close the table and take one layout position each.
    macro
};

// Rows fill this struct by position, not by field name. The three floats and the four texts each
// share a type, so swapping two neighbours in a row still compiles and only shows up as a wrong
// expectation. Reordering the fields would need every row to be rewritten in the same way.
struct ExpectedParameter
{
    // The exact, case-sensitive id, which does not always resemble the display name: ControlWheel
    // is shown as "Modwheel" and ReverbDamping as "Reverb Filter". For cross-modulated rows it is
    // also the stem of the generated ids, so Porta gives PortaLfoRate through PortaEnvVelo.
    // Renaming one such id renames sixteen.
    const char* id;
    // Spelled out for each row because it cannot be derived from the id: FilterSlope is called
    // "Filter Cutoff Mode" and DelayAmount "Delay Level".
    const char* name;
    // Read together with the row's place in the table to work out the real layout index, since a
    // cross-modulated row moves the index on by sixteen.
    Kind kind;
    // Given in range units, not normalised. Polyphony's 8 lies in a range of 1 to 16, which is 7 /
    // 15 or about 0.467 on a linear normalised scale. Volume's 0.501187205 is a linear gain: 20 *
    // log10 of it is -6 dB, which matches the default text.
    float defaultValue;
    // The value at normalised 0, which is not necessarily the smaller end. LfoSpeed starts at 16
    // and falls to 0.03125, because a longer period means a slower LFO and turning the control up
    // must speed it up. Code that uses these two fields as a range cannot assume ascending order.
    float valueAt0;
    // Together with valueAt0 this fixes the ends of the range but not the curve between them.
    // ChorusRate is linear, so its middle is (0.1 + 3) / 2 = 1.55 Hz. Volume also ends at 0 and 1,
    // yet its middle text of -13.98 dB is a gain of 0.2, not 0.5.
    float valueAt1;
    // Ties the default to its formatting. Equal values can read differently: 0.5 is "50.00 %" for
    // FilterEnv but "0.00 %" for FilterLfo, whose text runs from -100 to 100. For index rows it
    // shows which option is the default, as with SequencerArpSeqMode, where 1 is "Off" and 0 is
    // "Arpeggiator".
    const char* textAtDefault;
    // For level rows the bottom is a gain of 0, which has no finite decibel value and so reads
    // "-INF dB". Elsewhere it is the first option or the low end of the scale, such as "-100.00 %"
    // for bipolar amounts.
    const char* textAt0;
    // The only column that exposes the curve between the ends. The envelope times come out at 1/64
    // of their maximum: 6000 / 64 is 93.75, shown as "94 ms", and 9100 / 64 is about 142.2, shown
    // as "142 ms". FilterFrequency is geometric, with the square root of 115 * 610 giving "265
    // Hz".
    const char* textAtHalf;
    // Signs and spacing are part of the expected text. Full level is "+0.00 dB" with a plus sign,
    // and SeqOctave ends at "+2", whereas OctaveUpDown ends at a bare "2".
    const char* textAt1;
};

// Row order carries meaning, because positions are counted through the table and the groups below
// refer to stretches of it. A new parameter needs its row at the same place as in the layout, and
// if it becomes the first or last of a group, that group's boundary has to change as well.
inline constexpr ExpectedParameter expectedParameters[] = {
    { "Volume", "Volume", Kind::crossModulated, 0.501187205f, 0.0f, 1.0f, "-6.00 dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "Porta", "Portamento", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "250 ms", "500 ms" },
    { "Vintage", "Vintage", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "AftertouchDestination", "Aftertouch Destination", Kind::integer, 0.0f, 0.0f, 12.0f, "Filter Freq", "Filter Freq", "Noise", "Macro 2" },
    { "VelocityDestination", "Velocity Destination", Kind::integer, 0.0f, 0.0f, 12.0f, "Filter Freq", "Filter Freq", "Noise", "Macro 2" },
    { "PitchBendWheel", "Pitch Bend", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "PitchBendRange", "Pitch Bend Range", Kind::integer, 2.0f, 2.0f, 48.0f, "2", "2", "25", "48" },
    { "PitchBendDestination", "Pitch Bend Destination", Kind::integer, 0.0f, 0.0f, 3.0f, "Both Oscs", "Both Oscs", "Osc 2 Only", "Invert Osc 2" },
    { "ControlWheel", "Modwheel", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ControlDestination", "Modwheel Destination", Kind::integer, 0.0f, 0.0f, 7.0f, "Filter Freq", "Filter Freq", "Osc 1 Mod LFO", "Osc 2 Mod PWM" },
    { "UnisonDetune", "Unison Detune Amount", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "Off", "Off", "50.00 %", "100.00 %" },
    { "PanSpreadType", "Spread", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "Polyphony", "Voices", Kind::integer, 8.0f, 1.0f, 16.0f, "8", "1", "8", "16" },
    { "KeyboardMode", "Keyboard Mode", Kind::integer, 0.0f, 0.0f, 3.0f, "Poly", "Poly", "Multi (Mono)", "Autoglide" },
    { "OctaveUpDown", "Key Octave", Kind::integer, 0.0f, -2.0f, 2.0f, "0", "-2", "0", "2" },
    { "Hold", "Hold", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "AftDestAmountFilterFreq", "Aftertouch Destination Amount - Filter Frequency", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountGain", "Aftertouch Destination Amount - Gain", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountLfoRate", "Aftertouch Destination Amount - LFO Rate", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOscsMixerLevel", "Aftertouch Destination Amount - Osc Mix", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOsc2FineTune", "Aftertouch Destination Amount - Osc 2 Fine Tune", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountSubFm", "Aftertouch Destination Amount - Sub FM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountNoise", "Aftertouch Destination Amount - Noise", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOsc1ModLfo", "Aftertouch Destination Amount - Osc 1 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOsc1ModPwm", "Aftertouch Destination Amount - Osc 1 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOsc2ModLfo", "Aftertouch Destination Amount - Osc 2 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountOsc2ModPwm", "Aftertouch Destination Amount - Osc 2 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountMacro1", "Aftertouch Destination Amount - Macro 1", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "AftDestAmountMacro2", "Aftertouch Destination Amount - Macro 2", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountFilterFreq", "Velocity Destination Amount - Filter Frequency", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountGain", "Velocity Destination Amount - Gain", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountLfoRate", "Velocity Destination Amount - LFO Rate", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOscsMixerLevel", "Velocity Destination Amount - Osc Mix", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOsc2FineTune", "Velocity Destination Amount - Osc 2 Fine Tune", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountSubFm", "Velocity Destination Amount - Sub FM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountNoise", "Velocity Destination Amount - Noise", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOsc1ModLfo", "Velocity Destination Amount - Osc 1 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOsc1ModPwm", "Velocity Destination Amount - Osc 1 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOsc2ModLfo", "Velocity Destination Amount - Osc 2 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountOsc2ModPwm", "Velocity Destination Amount - Osc 2 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountMacro1", "Velocity Destination Amount - Macro 1", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "VelDestAmountMacro2", "Velocity Destination Amount - Macro 2", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "PbDestAmountBothOscs", "Pitch Bend Destination Amount - Both Oscs", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "PbDestAmountOsc1Only", "Pitch Bend Destination Amount - Osc 1 Only", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "PbDestAmountOsc2Only", "Pitch Bend Destination Amount - Osc 2 Only", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "PbDestAmountInvertOsc2", "Pitch Bend Destination Amount - Invert Osc 2", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "CtrlDestAmountFilterFreq", "Modwheel Destination Amount - Filter Frequency", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountOscsMixerLevel", "Modwheel Destination Amount - Osc Mix", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountSubFm", "Modwheel Destination Amount - Sub FM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountNoise", "Modwheel Destination Amount - Noise", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountOsc1ModLfo", "Modwheel Destination Amount - Osc 1 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountOsc1ModPwm", "Modwheel Destination Amount - Osc 1 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountOsc2ModLfo", "Modwheel Destination Amount - Osc 2 Mod LFO", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "CtrlDestAmountOsc2ModPwm", "Modwheel Destination Amount - Osc 2 Mod PWM", Kind::plainFloat, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "LfoSpeed", "LFO Speed", Kind::crossModulatedTempoTime, 0.333332986f, 16.0f, 0.03125f, "3.00 Hz", "0.06 Hz", "1.41 Hz", "32.00 Hz" },
    { "LfoDelay", "LFO Delay", Kind::tempoTime, 0.100000001f, 0.100000001f, 16.0f, "100 ms", "100 ms", "1265 ms", "16000 ms" },
    { "LfoSync", "LFO Sync", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "LfoShapes", "LFO Shape", Kind::integer, 0.0f, 0.0f, 4.0f, "Triangle", "Triangle", "Saw", "Random" },
    { "LfoRetrig", "LFO Retrigger", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "OscsMixerLevel", "Osc 1/2 Mix", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "100.00/0.00 %", "100.00/0.00 %", "50.00/50.00 %", "0.00/100.00 %" },
    { "Osc1Waveform", "Osc 1 Waveform", Kind::integer, 0.0f, 0.0f, 2.0f, "Saw", "Saw", "Sine", "Square" },
    { "Osc2Detune", "Osc 2 Detune", Kind::crossModulated, 0.0f, -50.0f, 50.0f, "0 cents", "-50 cents", "0 cents", "50 cents" },
    { "Osc2Semitone", "Osc 2 Semitone", Kind::crossModulated, 0.0f, -12.0f, 12.0f, "0 ST", "-12 ST", "0 ST", "12 ST" },
    { "Osc2Range", "Osc 2 Range", Kind::integer, 1.0f, 0.0f, 3.0f, "8", "16", "4", "2" },
    { "Osc2Waveform", "Osc 2 Waveform", Kind::integer, 0.0f, 0.0f, 2.0f, "Saw", "Saw", "Sine", "Square" },
    { "Osc2Sync", "Osc 2 Sync", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "SubLevel", "Sub Level", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "-INF dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "SubOct", "Sub Octave", Kind::integer, 0.0f, 0.0f, 1.0f, "-1", "-1", "-1", "-2" },
    { "SubWaveform", "Sub Waveform", Kind::integer, 0.0f, 0.0f, 2.0f, "Saw", "Saw", "Sine", "Square" },
    { "SubFm", "Sub Fm", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "NoiseLevel", "Noise", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "Osc1ModEnv", "Osc 1 Envelope Mod", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc1ModLfo", "Osc 1 LFO Mod", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc1ModPwAmount", "Osc 1 PWM Amount", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc1ModPwSource", "Osc 1 PWM Source", Kind::integer, 2.0f, 0.0f, 3.0f, "Env2", "Man", "Env2", "Env1" },
    { "Osc2ModEnv", "Osc 2 Envelope Mod", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc2ModLfo", "Osc 2 LFO Mod", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc2ModPwAmount", "Osc 2 PWM Amount", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Osc2ModPwSource", "Osc 2 PWM Source", Kind::integer, 2.0f, 0.0f, 3.0f, "Env2", "Man", "Env2", "Env1" },
    { "FilterSlope", "Filter Cutoff Mode", Kind::onOff, 0.0f, 0.0f, 1.0f, "12dB", "12dB", "24dB", "24dB" },
    { "FilterKeyboardTracking", "Filter Keyboard Tracking", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "FilterFrequency", "Filter Frequency", Kind::crossModulated, 1.0f, 0.0f, 1.0f, "610 Hz", "115 Hz", "265 Hz", "610 Hz" },
    { "FilterResonance", "Filter Resonance", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "FilterEnv", "Filter Envelope", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "50.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "FilterLfo", "Filter LFO", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "Env1Attack", "Env 1 Attack", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "94 ms", "6000 ms" },
    { "Env1Decay", "Env 1 Decay", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "142 ms", "9100 ms" },
    { "Env1Sustain", "Env 1 Sustain", Kind::crossModulated, 1.0f, 0.0f, 1.0f, "+0.00 dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "Env1Release", "Env 1 Release", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "142 ms", "9100 ms" },
    { "Env1Velocity", "Env 1 Velocity", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "Env2Attack", "Env 2 Attack", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "102 ms", "6500 ms" },
    { "Env2Decay", "Env 2 Decay", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "195 ms", "12500 ms" },
    { "Env2Sustain", "Env 2 Sustain", Kind::crossModulated, 1.0f, 0.0f, 1.0f, "+0.00 dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "Env2Release", "Env 2 Release", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0 ms", "0 ms", "195 ms", "12500 ms" },
    { "Env2Velocity", "Env 2 Velocity", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "HpfState", "HPF State", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "HpfFrequency", "HPF Frequency", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "20 Hz", "20 Hz", "488 Hz", "7500 Hz" },
    { "HpfResonance", "HPF Resonance", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "HpfMode", "HPF Mode", Kind::onOff, 0.0f, 0.0f, 1.0f, "12dB", "12dB", "24dB", "24dB" },
    { "HpfKeyboardTracking", "HPF Keyboard Tracking", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DistortionState", "Distortion State", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "DistortionDrive", "Distortion Drive", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DistortionType", "Distortion Type", Kind::integer, 0.0f, 0.0f, 3.0f, "Soft", "Soft", "Exponential", "Harmonic" },
    { "DistortionTone", "Distortion Tone", Kind::crossModulated, 0.5f, 0.0f, 1.0f, "50.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DistortionMix", "Distortion Mix", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ChorusState", "Chorus State", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "ChorusDepth", "Chorus Depth", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ChorusMode", "Chorus Mode", Kind::integer, 1.0f, 1.0f, 4.0f, "1", "1", "2", "4" },
    { "ChorusRate", "Chorus Rate", Kind::crossModulated, 1.0f, 0.100000001f, 3.0f, "1.00 Hz", "0.10 Hz", "1.55 Hz", "3.00 Hz" },
    { "ChorusMix", "Chorus Mix", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DelayState", "Delay State", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "DelayTimeLeft", "Delay Time Left", Kind::tempoTime, 0.125f, 0.125f, 4.0f, "125 ms", "125 ms", "707 ms", "4000 ms" },
    { "DelayTimeRight", "Delay Time Right", Kind::tempoTime, 0.125f, 0.125f, 4.0f, "125 ms", "125 ms", "707 ms", "4000 ms" },
    { "DelaySync", "Delay Sync", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "DelayCrossfeed", "Delay Crossfeed", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "DelayLink", "Delay Link", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DelayFeedback", "Delay Feedback", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "DelayAmount", "Delay Level", Kind::crossModulated, 1.0f, 0.0f, 1.0f, "+0.00 dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "ReverbState", "Reverb State", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "ReverbPredelay", "Reverb Pre Delay", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0 s", "0 s", "0.5 s", "1 s" },
    { "ReverbSize", "Reverb Size", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ReverbDecay", "Reverb Decay", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ReverbModFreq", "Reverb Mod Frequency", Kind::crossModulated, 1.0f, 0.5f, 5.0f, "1.00 Hz", "0.50 Hz", "2.75 Hz", "5.00 Hz" },
    { "ReverbModDepth", "Reverb Mod Depth", Kind::crossModulated, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "ReverbDamping", "Reverb Filter", Kind::crossModulated, 0.0f, -1.0f, 1.0f, "0.00 %", "-100.00 %", "0.00 %", "100.00 %" },
    { "ReverbMix", "Reverb Level", Kind::crossModulated, 1.0f, 0.0f, 1.0f, "+0.00 dB", "-INF dB", "-13.98 dB", "+0.00 dB" },
    { "SequencerArpSeqMode", "Arpeggiator/Sequencer On", Kind::integer, 1.0f, 0.0f, 2.0f, "Off", "Arpeggiator", "Off", "Sequencer" },
    { "SeqRate", "Sequencer Rate", Kind::integer, 6.0f, 0.0f, 15.0f, "1/4", "1/1", "1/4t", "1/32" },
    { "SeqSwing", "Sequencer Swing", Kind::plainFloat, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "SeqOctave", "Sequencer Octave", Kind::integer, 2.0f, 0.0f, 4.0f, "0", "-2", "0", "+2" },
    { "SeqPlayModeSeq", "Sequencer Play Mode", Kind::integer, 0.0f, 0.0f, 3.0f, "Forwards", "Forwards", "Forwards/Backwards", "Random" },
    { "SeqPlayModeArp", "Arpeggiator Play Mode", Kind::integer, 0.0f, 0.0f, 4.0f, "Up", "Up", "Up/Down", "Chord" },
    { "SeqPlayState", "Sequencer Key State", Kind::integer, 1.0f, 0.0f, 2.0f, "Key", "Hold", "Key", "Cycle" },
    { "SeqRecord", "Sequencer Record", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "SeqAccentStrength", "Sequencer Accent Strength", Kind::plainFloat, 1.0f, 0.0f, 1.0f, "100.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "SeqArpProbability", "Arpeggiator Probability", Kind::plainFloat, 1.0f, 0.0f, 1.0f, "100.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "XmodSync", "XMod Sync", Kind::onOff, 0.0f, 0.0f, 1.0f, "Off", "Off", "On", "On" },
    { "macro1", "Macro 1", Kind::macro, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
    { "macro2", "Macro 2", Kind::macro, 0.0f, 0.0f, 1.0f, "0.00 %", "0.00 %", "50.00 %", "100.00 %" },
};

// Describes a group by its first and last parameter, both included, instead of listing its
// members. Whatever lies between the two ids in layout order belongs to it, generated
// sub-parameters included. XModGroup names XmodSync twice because it holds a single parameter.
struct ExpectedGroup
{
    // The group's own identifier, separate from its title: DistoGroup is shown as "Distortion" and
    // Env1Group as "Envelope 1".
    const char* id;
    // The title is independent of the wording in the parameter names, so the group is "Envelope 1"
    // while its parameters begin with "Env 1".
    const char* name;
    // If the group opens with a cross-modulated destination, this is that id plus LfoRate, since
    // the sub-parameters come before their destination. LfoGroup therefore starts at
    // LfoSpeedLfoRate, while FilterGroup starts at FilterSlope itself, a switch without
    // sub-parameters. Changing the first suffix or the opening row's kind makes this value stale.
    const char* firstId;
    // Never a suffixed id, because a destination follows its own sub-parameters. NoiseGroup shows
    // both ends: it runs from NoiseLevelLfoRate to NoiseLevel, which is sixteen parameters for one
    // row of the table.
    const char* lastId;
};

// The groups follow the parameter table without gaps or overlaps: each one begins right after the
// previous group's lastId. LfoGroup, for instance, covers five rows but twenty parameters, sixteen
// for LfoSpeed and one for each of the other four. Moving a row across a boundary means updating
// the lastId of one group and the firstId of the next.
inline constexpr ExpectedGroup expectedGroups[] = {
    { "GlobalGroup", "Global", "VolumeLfoRate", "CtrlDestAmountOsc2ModPwm" },
    { "LfoGroup", "LFO", "LfoSpeedLfoRate", "LfoRetrig" },
    { "Osc1Group", "Osc 1", "OscsMixerLevelLfoRate", "Osc1Waveform" },
    { "Osc2Group", "Osc 2", "Osc2DetuneLfoRate", "Osc2Sync" },
    { "SubGroup", "Sub", "SubLevelLfoRate", "SubFm" },
    { "NoiseGroup", "Noise", "NoiseLevelLfoRate", "NoiseLevel" },
    { "Osc1ModGroup", "Osc 1 Mod", "Osc1ModEnvLfoRate", "Osc1ModPwSource" },
    { "Osc2ModGroup", "Osc 2 Mod", "Osc2ModEnvLfoRate", "Osc2ModPwSource" },
    { "FilterGroup", "Filter", "FilterSlope", "FilterLfo" },
    { "Env1Group", "Envelope 1", "Env1AttackLfoRate", "Env1Velocity" },
    { "Env2Group", "Envelope 2", "Env2AttackLfoRate", "Env2Velocity" },
    { "HpfGroup", "HPF", "HpfState", "HpfKeyboardTracking" },
    { "DistoGroup", "Distortion", "DistortionState", "DistortionMix" },
    { "ChorusGroup", "Chorus", "ChorusState", "ChorusMix" },
    { "DelayGroup", "Delay", "DelayState", "DelayAmount" },
    { "ReverbGroup", "Reverb", "ReverbState", "ReverbMix" },
    { "SequencerGroup", "Sequencer", "SequencerArpSeqMode", "SeqArpProbability" },
    { "XModGroup", "XMod Global", "XmodSync", "XmodSync" },
    { "MacroGroup", "Macro", "macro1", "macro2" },
};

/** The suffixes of a destination's generated sub-parameters, in the order they precede it. */
inline constexpr const char* subParameterSuffixes[] = {
    "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn", "LfoRetrigger",
    "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvAmp", "EnvVelo",
};

} // namespace dunmoor_test
