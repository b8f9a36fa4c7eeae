/*
 * Hands out the fixed tables that turn a stored selector index into a name, and a destination into
 * its amount parameter. Each list is built on first use and lives until the program ends, which
 * matters because the selectors in Parameters.cpp keep references to the string lists. A position
 * is the stored value, so moving an entry changes what existing patches select.
 */
#include "dunmoor/parameters/ParameterLists.h"

#include "dunmoor/parameters/ParameterIds.h"

namespace Dunmoor::ParameterLists
{

namespace Ids = ParameterIds;

const juce::StringArray& aftertouchDestinations()
{
    static const juce::StringArray list { "Filter Freq", "Gain", "LFO Rate", "Osc Mix", "Osc 2 Fine Tune", "Sub FM", "Noise",
                                          "Osc 1 Mod LFO", "Osc 1 Mod PWM", "Osc 2 Mod LFO", "Osc 2 Mod PWM",
                                          "Macro 1", "Macro 2" };
    return list;
}

// Returns the same object as the aftertouch selector, so a destination added there appears here
// too, and velocityAmounts() then needs an entry at the same position.
const juce::StringArray& velocityDestinations()
{
    return aftertouchDestinations();
}

const juce::StringArray& pitchBendDestinations()
{
    static const juce::StringArray list { "Both Oscs", "Osc 1 Only", "Osc 2 Only", "Invert Osc 2" };
    return list;
}

// Not a prefix of the aftertouch list: index 1 is "Osc Mix" here and "Gain" there, so an index
// must be looked up in its own list.
const juce::StringArray& modWheelDestinations()
{
    static const juce::StringArray list { "Filter Freq", "Osc Mix", "Sub FM", "Noise",
                                          "Osc 1 Mod LFO", "Osc 1 Mod PWM", "Osc 2 Mod LFO", "Osc 2 Mod PWM" };
    return list;
}

// Pairing is by position and not by text: index 0 is "Filter Freq" as a destination and "Filter
// Frequency" in the amount's name.
const AmountList& aftertouchAmounts()
{
    // The pairs hold bare pointers, so entries must be string constants or other text that
    // outlives the list.
    static const AmountList list {
        { Ids::AftDestAmountFilterFreq, "Aftertouch Destination Amount - Filter Frequency" },
        { Ids::AftDestAmountGain, "Aftertouch Destination Amount - Gain" },
        { Ids::AftDestAmountLfoRate, "Aftertouch Destination Amount - LFO Rate" },
        { Ids::AftDestAmountOscsMixerLevel, "Aftertouch Destination Amount - Osc Mix" },
        { Ids::AftDestAmountOsc2FineTune, "Aftertouch Destination Amount - Osc 2 Fine Tune" },
        { Ids::AftDestAmountSubFm, "Aftertouch Destination Amount - Sub FM" },
        { Ids::AftDestAmountNoise, "Aftertouch Destination Amount - Noise" },
        { Ids::AftDestAmountOsc1ModLfo, "Aftertouch Destination Amount - Osc 1 Mod LFO" },
        { Ids::AftDestAmountOsc1ModPwm, "Aftertouch Destination Amount - Osc 1 Mod PWM" },
        { Ids::AftDestAmountOsc2ModLfo, "Aftertouch Destination Amount - Osc 2 Mod LFO" },
        { Ids::AftDestAmountOsc2ModPwm, "Aftertouch Destination Amount - Osc 2 Mod PWM" },
        { Ids::AftDestAmountMacro1, "Aftertouch Destination Amount - Macro 1" },
        { Ids::AftDestAmountMacro2, "Aftertouch Destination Amount - Macro 2" }
    };
    return list;
}

// Keeps the order of aftertouchAmounts(), since both selectors share one destination list.
const AmountList& velocityAmounts()
{
    static const AmountList list {
        { Ids::VelDestAmountFilterFreq, "Velocity Destination Amount - Filter Frequency" },
        { Ids::VelDestAmountGain, "Velocity Destination Amount - Gain" },
        { Ids::VelDestAmountLfoRate, "Velocity Destination Amount - LFO Rate" },
        { Ids::VelDestAmountOscsMixerLevel, "Velocity Destination Amount - Osc Mix" },
        { Ids::VelDestAmountOsc2FineTune, "Velocity Destination Amount - Osc 2 Fine Tune" },
        { Ids::VelDestAmountSubFm, "Velocity Destination Amount - Sub FM" },
        { Ids::VelDestAmountNoise, "Velocity Destination Amount - Noise" },
        { Ids::VelDestAmountOsc1ModLfo, "Velocity Destination Amount - Osc 1 Mod LFO" },
        { Ids::VelDestAmountOsc1ModPwm, "Velocity Destination Amount - Osc 1 Mod PWM" },
        { Ids::VelDestAmountOsc2ModLfo, "Velocity Destination Amount - Osc 2 Mod LFO" },
        { Ids::VelDestAmountOsc2ModPwm, "Velocity Destination Amount - Osc 2 Mod PWM" },
        { Ids::VelDestAmountMacro1, "Velocity Destination Amount - Macro 1" },
        { Ids::VelDestAmountMacro2, "Velocity Destination Amount - Macro 2" }
    };
    return list;
}

// Index 3, for example, ties "Invert Osc 2" to PbDestAmountInvertOsc2.
const AmountList& pitchBendAmounts()
{
    static const AmountList list {
        { Ids::PbDestAmountBothOscs, "Pitch Bend Destination Amount - Both Oscs" },
        { Ids::PbDestAmountOsc1Only, "Pitch Bend Destination Amount - Osc 1 Only" },
        { Ids::PbDestAmountOsc2Only, "Pitch Bend Destination Amount - Osc 2 Only" },
        { Ids::PbDestAmountInvertOsc2, "Pitch Bend Destination Amount - Invert Osc 2" }
    };
    return list;
}

// Follows modWheelDestinations(), so index 2 is Sub FM here but LFO Rate in the aftertouch
// amounts.
const AmountList& modWheelAmounts()
{
    static const AmountList list {
        { Ids::CtrlDestAmountFilterFreq, "Modwheel Destination Amount - Filter Frequency" },
        { Ids::CtrlDestAmountOscsMixerLevel, "Modwheel Destination Amount - Osc Mix" },
        { Ids::CtrlDestAmountSubFm, "Modwheel Destination Amount - Sub FM" },
        { Ids::CtrlDestAmountNoise, "Modwheel Destination Amount - Noise" },
        { Ids::CtrlDestAmountOsc1ModLfo, "Modwheel Destination Amount - Osc 1 Mod LFO" },
        { Ids::CtrlDestAmountOsc1ModPwm, "Modwheel Destination Amount - Osc 1 Mod PWM" },
        { Ids::CtrlDestAmountOsc2ModLfo, "Modwheel Destination Amount - Osc 2 Mod LFO" },
        { Ids::CtrlDestAmountOsc2ModPwm, "Modwheel Destination Amount - Osc 2 Mod PWM" }
    };
    return list;
}

// A "d" lengthens a note by half and a "t" shortens it to two thirds, which explains the mixed
// order: "1/2d" is 0.75 of a whole note, "1/1t" about 0.667 and "1/2" 0.5.
const juce::StringArray& sequencerRateNames()
{
    static const juce::StringArray list { "1/1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t", "1/4", "1/8d",
                                          "1/4t", "1/8", "1/16d", "1/8t", "1/16", "1/32d", "1/16t", "1/32" };
    return list;
}

// Must stay in step with KeyboardModeChoice, where autoglide = 3 is the last entry here.
const juce::StringArray& keyboardModes()
{
    static const juce::StringArray list { "Poly", "Single (Legato)", "Multi (Mono)", "Autoglide" };
    return list;
}

const juce::StringArray& lfoShapes()
{
    static const juce::StringArray list { "Triangle", "Sine", "Saw", "Square", "Random" };
    return list;
}

// Shared by the selectors of both oscillators and the sub, so a change reaches three parameters.
const juce::StringArray& oscillatorWaveforms()
{
    static const juce::StringArray list { "Saw", "Sine", "Square" };
    return list;
}

// The texts are numbers but the stored value is still the index: 0 reads "16" and 3 reads "2".
const juce::StringArray& osc2Ranges()
{
    static const juce::StringArray list { "16", "8", "4", "2" };
    return list;
}

const juce::StringArray& subOctaves()
{
    static const juce::StringArray list { "-1", "-2" };
    return list;
}

// Env2 comes before Env1, so the index does not follow the envelope number; 2 means "Env2".
const juce::StringArray& pulseWidthSources()
{
    static const juce::StringArray list { "Man", "LFO", "Env2", "Env1" };
    return list;
}

const juce::StringArray& distortionTypes()
{
    static const juce::StringArray list { "Soft", "Hard", "Exponential", "Harmonic" };
    return list;
}

// "Off" sits in the middle at index 1, so testing the stored value for zero finds "Arpeggiator",
// not off.
const juce::StringArray& arpSeqModes()
{
    static const juce::StringArray list { "Arpeggiator", "Off", "Sequencer" };
    return list;
}

const juce::StringArray& sequencerPlayModes()
{
    static const juce::StringArray list { "Forwards", "Backwards", "Forwards/Backwards", "Random" };
    return list;
}

// Agrees with sequencerPlayModes() in having "Random" at index 3, but has a fifth entry, "Chord".
const juce::StringArray& arpeggiatorPlayModes()
{
    static const juce::StringArray list { "Up", "Down", "Up/Down", "Random", "Chord" };
    return list;
}

// The parameter starts at index 1, "Key".
const juce::StringArray& sequencerKeyStates()
{
    static const juce::StringArray list { "Hold", "Key", "Cycle" };
    return list;
}

} // namespace Dunmoor::ParameterLists
