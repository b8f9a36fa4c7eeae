/*
 * Defines the strings that parameters and state properties are looked up by, and the beat values
 * that synced controls step through. Composite lists are made from what stands above them: the
 * step lists by a small helper, the suffix list by copying the single suffix strings. The tables
 * feed the name lookup at the end, which snaps a value to a table and then searches for a
 * printable fraction by exact float equality. The tables and the name map therefore have to spell
 * a fraction as the same division.
 */
#include "tarnex/parameters/Constants.h"

#include "core/parameters/ParameterMath.h"

#include <cstdio>

// Defined in the order listed, which is also their order of construction.

namespace Tarnex::IDs
{

// A value tree writes these texts as type and property names when it is serialised, so they belong
// to the saved format. Case counts as well: "isExtended" and "ReverbPreset" follow different
// styles and have to stay as they are.
const juce::Identifier state ("STATE");
const juce::Identifier parameterData ("parameter_data");
const juce::Identifier processorData ("processor_data");
const juce::Identifier isExtended ("isExtended");
const juce::Identifier isSequencerVisible ("isSequencerVisible");
const juce::Identifier isBrowserVisible ("isBrowserVisible");
const juce::Identifier id ("id");
const juce::Identifier tailOffOnTransportStop ("TailOffOnTransportStop");
const juce::Identifier parameterDisplayTimerLength ("ParameterDisplayTimerLength");
const juce::Identifier userStateNode ("userStateNode");
const juce::Identifier globalTuning ("GlobalTuning");
const juce::Identifier preferredDefaultSequencerMode ("PreferredDefaultSequencerMode");
const juce::Identifier globalTempo ("GlobalTempo");
const juce::Identifier distortionOversamplingFactor ("distortionOversamplingFactor");
const juce::Identifier reverbPreset ("ReverbPreset");
const juce::Identifier reverbLock ("ReverbLock");
const juce::Identifier delayLock ("DelayLock");
const juce::Identifier distortionLock ("DistortionLock");
const juce::Identifier noteLock ("NoteLock");
const juce::Identifier velocityLock ("VelocityLock");
const juce::Identifier sequencerLock ("SequencerLock");
const juce::Identifier bendRangeLock ("bendRangeLock");
const juce::Identifier sequencerSliderView ("SequencerSliderView");
const juce::Identifier sequencerRecord ("SequencerRecord");
const juce::Identifier sequencerPlayMode ("SequencerPlayMode");
const juce::Identifier keyboardHold ("KeyboardHold");
const juce::Identifier lastAllocatedVoice ("lastAllocatedVoice");
const juce::Identifier learn ("learn");

} // namespace Tarnex::IDs

namespace Tarnex::ParameterIDs
{

// Parameters are found by the text, not by the C++ name, so changing a string cuts the link to
// state saved under the old one. The display names are given separately in the parameter layout,
// where this one appears as "Glide".
const juce::String Portamento ("Portamento");
const juce::String PortamentoState ("PortamentoState");
const juce::String OctaveShift ("OctaveShift");
const juce::String NoiseType ("NoiseType");
const juce::String PPCLfoRate ("PPCLfoRate");
const juce::String BendRange ("BendRange");
const juce::String KeyboardMode ("KeyboardMode");
const juce::String Polyphony ("Polyphony");
const juce::String Vintage ("Vintage");
const juce::String GlobalA440 ("GlobalA440");
// IDs::globalTempo holds the same text, but as an identifier for a value-tree property; this one
// is a plain string.
const juce::String GlobalTempo ("GlobalTempo");
const juce::String Unison ("Unison");
const juce::String DetuneAmount ("DetuneAmount");
const juce::String Hold ("Hold");
const juce::String PPCSync ("PPCSync");
const juce::String LFOSync ("LFOSync");
const juce::String XModSync ("XModSync");
const juce::String DelaySync ("DelaySync");
const juce::String VCO1FreqCoarse ("VCO1FreqCoarse");
const juce::String VCO1FreqFine ("VCO1FreqFine");
const juce::String VCO1FmEnvDepth ("VCO1FmEnvDepth");
const juce::String VCO1FmShDepth ("VCO1FmShDepth");
const juce::String VCO1PulseWidth ("VCO1PulseWidth");
const juce::String VCO1PwmDepth ("VCO1PwmDepth");
const juce::String VCO1FmLfoShape ("VCO1FmLfoShape");
const juce::String VCO1FmEnvSource ("VCO1FmEnvSource");
const juce::String VCO1PwmSource ("VCO1PwmSource");
const juce::String VCOLfoMode ("VCOLfoMode");
const juce::String VCOEnvDepth ("VCOEnvDepth");
const juce::String LFORetrigger ("LFORetrigger");
const juce::String LFOFreq ("LFOFreq");
const juce::String SineLfo ("SineLfo");
const juce::String SquareLfo ("SquareLfo");
const juce::String PwmLfoDepth ("PwmLfoDepth");
const juce::String PwmEnvDepth ("PwmEnvDepth");
const juce::String SHLevel1 ("SHLevel1");
const juce::String SHLevel2 ("SHLevel2");
const juce::String SHSource1 ("SHSource1");
const juce::String SHSource2 ("SHSource2");
const juce::String SHTriggerSource ("SHTriggerSource");
const juce::String SHOutputLag ("SHOutputLag");
const juce::String SubOscAmp ("SubOscAmp");
const juce::String VCFFreq ("VCFFreq");
const juce::String VCFResonance ("VCFResonance");
const juce::String FilterType ("FilterType");
const juce::String HPFCutoff ("HPFCutoff");
const juce::String VCAGain ("VCAGain");
const juce::String NoiseAmp ("NoiseAmp");
const juce::String VCO1Amp ("VCO1Amp");
const juce::String SawAmp ("SawAmp");
const juce::String PulseAmp ("PulseAmp");
const juce::String KbrdTrack ("KbrdTrack");
const juce::String VCFLfoModDepth ("VCFLfoModDepth");
const juce::String VCFEnvModDepth ("VCFEnvModDepth");
// Appears in the layout as "VCF Key Tracking".
const juce::String VCFModDepth ("VCFModDepth");
const juce::String VCFModSrc ("VCFModSrc");
const juce::String VCFVelocity ("VCFVelocity");
const juce::String VCAModAmount ("VCAModAmount");
const juce::String VCAVelocity ("VCAVelocity");
const juce::String VCO1Shape ("VCO1Shape");
const juce::String KeyboardTrackSwitch ("KeyboardTrackSwitch");
const juce::String VCFLfoModSource ("VCFLfoModSource");
const juce::String VCFEnvModSource ("VCFEnvModSource");
const juce::String VCAModSource ("VCAModSource");
const juce::String ADSRAttack ("ADSRAttack");
const juce::String ADSRDecay ("ADSRDecay");
const juce::String ADSRSustain ("ADSRSustain");
const juce::String ADSRRelease ("ADSRRelease");
const juce::String ADSRRepeat ("ADSRRepeat");
const juce::String ADSREnvTriggerSource ("ADSREnvTriggerSource");
const juce::String ADSRAutoRepeat ("ADSRAutoRepeat");
// Appears in the layout as "Master Volume".
const juce::String OutputAmp ("OutputAmp");
const juce::String PanMode ("PanMode");
const juce::String PanSpread ("PanSpread");
const juce::String DelayPPMode ("DelayPPMode");
const juce::String DelayAmount ("DelayAmount");
const juce::String DelayFeedback ("DelayFeedback");
const juce::String DelayTimeL ("DelayTimeL");
const juce::String DelayTimeR ("DelayTimeR");
const juce::String DelayState ("DelayState");
// Appears in the layout as "Delay Time Link"; DelaySync is a separate switch.
const juce::String DelayTimeSync ("DelayTimeSync");
// From here to EnvVelo the strings are endings, not complete parameter IDs. They are appended to a
// destination's ID, so VCFFreq with LfoDepth gives "VCFFreqLfoDepth". Parameter IDs must be
// unique, so a new plain ID must not equal such a combination.
const juce::String LfoRate ("LfoRate");
const juce::String LfoDepth ("LfoDepth");
const juce::String LfoShape ("LfoShape");
const juce::String LfoSnH ("LfoSnH");
const juce::String LfoSmooth ("LfoSmooth");
const juce::String LfoResync ("LfoResync");
const juce::String LfoFadeIn ("LfoFadeIn");
const juce::String EnvAttack ("EnvAttack");
const juce::String EnvDecay ("EnvDecay");
const juce::String EnvSusTime ("EnvSusTime");
const juce::String EnvSusLvl ("EnvSusLvl");
const juce::String EnvRelease ("EnvRelease");
const juce::String EnvAmp ("EnvAmp");
const juce::String EnvVelo ("EnvVelo");
const juce::String ReverbState ("ReverbState");
const juce::String ReverbPredelay ("ReverbPredelay");
const juce::String ReverbSize ("ReverbSize");
const juce::String ReverbDamping ("ReverbDamping");
const juce::String ReverbModFreq ("ReverbModFreq");
const juce::String ReverbModDepth ("ReverbModDepth");
const juce::String ReverbDecay ("ReverbDecay");
const juce::String ReverbMix ("ReverbMix");
const juce::String DistGain ("DistGain");
const juce::String DistAutoGain ("DistAutoGain");
const juce::String DistState ("DistState");
const juce::String DistortionType ("DistortionType");
const juce::String DistortionTone ("DistortionTone");

namespace
{
    // The numbers start at 1 and carry no leading zero, while the list index starts at 0: index 9
    // holds "Step10Note". Sorting the texts would put step 10 before step 2, so take the order
    // from the index.
    juce::StringArray stepIds (const char* kind)
    {
        juce::StringArray ids;

        for (int step = 1; step <= 16; ++step)
            ids.add ("Step" + juce::String (step) + kind);

        return ids;
    }
}

// Built at start-up from a literal alone, so these two lists depend on no other constant here.
const juce::StringArray stepVelocityIds = stepIds ("Velocity");
const juce::StringArray stepNoteIds = stepIds ("Note");

const juce::String SequencerLength ("SequencerLength");
const juce::String SequencerSwing ("SequencerSwing");
const juce::String SequencerRate ("SequencerRate");
const juce::String Record ("Record");
const juce::String BaseNote ("BaseNote");
const juce::String Scale ("Scale");
const juce::String SeqArpMode ("SeqArpMode");
const juce::String SequencerNoteOrder ("SequencerNoteOrder");
const juce::String OctaveRange ("OctaveRange");
const juce::String SequencerRandomiseLowerLimit ("SequencerRandomiseLowerLimit");
const juce::String SequencerRandomiseUpperLimit ("SequencerRandomiseUpperLimit");
const juce::String SequencerRandomiseKey ("SequencerRandomiseKey");

// Copies the strings defined above, so it has to stay below them; constructed earlier, it would
// read strings that do not exist yet. Indices 0 to 6 are the LFO endings and 7 to 13 the envelope
// endings.
const juce::StringArray xmodSuffixes { LfoRate, LfoDepth, LfoShape, LfoSnH, LfoSmooth, LfoResync, LfoFadeIn, EnvAttack, EnvDecay, EnvSusTime, EnvSusLvl, EnvRelease, EnvAmp, EnvVelo };

} // namespace Tarnex::ParameterIDs

namespace Tarnex::BeatTables
{

// Runs from 1/32 to 2 beats, the same ends as the delay time parameters' range. Each of these
// values has an entry in fractionNames.
const std::vector<float> delaySyncRates { 1.0f / 32, 1.0f / 24, 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 3.0f / 16,
                                          1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f, 3.0f / 2, 2.0f };

// 1/5 has no entry in fractionNames and so reads as "0.2". The values above 10 have none either
// and read as plain numbers, "12" to "20".
const std::vector<float> sampleHoldRates { 1.0f / 10, 1.0f / 8, 1.0f / 6, 1.0f / 5, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2,
                                           2.0f / 3, 3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f,
                                           10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f };

// Spans 1/64 to 256 beats, the limits that the layout passes on for a typed PPC LFO time. 1/64 is
// unnamed and reads as "0.015625".
const std::vector<float> lfoRates { 1.0f / 64, 1.0f / 32, 1.0f / 24, 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4,
                                    1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f,
                                    4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f };

// The leading 0 gives a control a step with no time at all, and the next step is already 1/16.
// Zero has no entry in fractionNames and reads as "0".
const std::vector<float> lfoTimesFromZero { 0.0f, 1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3,
                                            3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f,
                                            24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f };

// The fifth entry is 1/92.
const std::vector<float> envelopeTimesFromZero { 0.0f, 1.0f / 256, 1.0f / 192, 1.0f / 128, 1.0f / 92, 1.0f / 64,
                                                 1.0f / 32, 1.0f / 24, 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6,
                                                 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f,
                                                 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f,
                                                 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f };

// A key is found only by its exact float value. That works because the tables write the same
// divisions: 1.0f / 3 gives identical bits in both places, whereas a rounded literal such as
// 0.333f would miss. Among the improper fractions, 3/2 is written as a mixed number and 4/3 is
// not.
const std::map<float, juce::String> fractionNames {
    { 1.0f / 32, "1/32" }, { 1.0f / 24, "1/24" }, { 1.0f / 16, "1/16" }, { 1.0f / 12, "1/12" }, { 1.0f / 10, "1/10" },
    { 1.0f / 8, "1/8" },   { 1.0f / 6, "1/6" },   { 3.0f / 16, "3/16" }, { 1.0f / 4, "1/4" },   { 1.0f / 3, "1/3" },
    { 3.0f / 8, "3/8" },   { 1.0f / 2, "1/2" },   { 2.0f / 3, "2/3" },   { 3.0f / 4, "3/4" },   { 1.0f, "1" },
    { 4.0f / 3, "4/3" },   { 3.0f / 2, "1 1/2" }, { 2.0f, "2" },         { 3.0f, "3" },         { 4.0f, "4" },
    { 6.0f, "6" },         { 8.0f, "8" },         { 10.0f, "10" }
};

// Snapping comes first, so the search key is a value of the table instead of the caller's
// approximate one. With lfoRates, 0.26 becomes 0.25 and reads "1/4", while 12 stays 12, finds no
// name and reads "12".
juce::String snappedFractionName (const std::vector<float>& table, float v)
{
    const float snapped = korvane::snapToNearestValue (table, v);
    const auto found = fractionNames.find (snapped);

    if (found != fractionNames.end())
        return found->second;

    // Six significant digits at most, so the text fits the buffer easily even with a sign and an
    // exponent.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", static_cast<double> (snapped));
    return juce::String (text);
}

} // namespace Tarnex::BeatTables
