/*
 * Holds the table of factory patches that the patch writer turns into files, each entry being its
 * browser texts and two lists of parameter changes, one in host values from 0 to 1 and one in the
 * parameters' own units. Nothing here touches a parameter: the caller walks recipes() and applies
 * the first list, then the second, to a state at its defaults, so what a recipe leaves out keeps
 * its default. The constants name plain values for that second list. pattern() builds the second
 * list for the two step-sequencer recipes, adding steps and length to the changes it is handed.
 */
#include "FactoryRecipes.h"

#include "tarnex/parameters/Constants.h"

namespace TarnexFactory
{

namespace
{
namespace Id = Tarnex::ParameterIDs;

// Values of the switches and lists the recipes use.
constexpr float legato = 1, poly = 3;                                   // keyboard modes
// Shared by two switches, Unison in "Unison Reese" and DelayPPMode in "Echo Pluck". A recipe that
// leaves a switch alone does not name it, and the parameter keeps its default.
constexpr float on = 1;
// Plain values for SeqArpMode. They belong in a recipe's second list: 2 lies outside the 0 to 1
// range of the first. sequencer is zero and is still written out, so the two pattern recipes do
// not depend on the parameter's default.
constexpr float sequencer = 0, arpeggiator = 2;                         // sequencer/arpeggiator modes
// Plain values for SequencerRate, which are positions in a list and not durations: the sixteenth
// is 9 and its triplet 10. If the order of that list changed, these numbers would point at other
// rates without an error from the compiler.
constexpr float rate1_8 = 6, rate1_16 = 9, rate1_16t = 10;              // sequencer rates
// Plain values for SequencerNoteOrder, set by the two arpeggiator recipes: "Up Arp" writes 0 and
// "Bounce Arp" writes 2. The sequencer recipes leave the order out and list their notes step by
// step.
constexpr float arpUp = 0, arpUpDown = 2;                               // arpeggiator note orders
// Zero is a real setting here and not an absent one: "Pulse Gate" writes it to ADSRRepeat to make
// its envelope repeat. The other recipes do not name the parameter, so a new one that needs the
// repeat must set it itself.
constexpr float autoRepeat = 0;                                         // envelope repeat
// An int, unlike the constants above, as it stands among MIDI notes and never reaches a parameter:
// pattern() swaps it for another note at zero velocity. It takes MIDI note 0 out of use, so a
// pattern cannot sound that note; the lowest one in the table is 36.
constexpr int rest = 0;                                                 // marks a silent step in a pattern

/** A step pattern, MIDI notes from step 1 (`rest` for a silent step), played at one velocity,
    with the recipe's other plain changes. The pattern's length sets the sequencer's. */
korvane::factory::ParameterChanges pattern (std::initializer_list<int> notes, int velocity,
                                            korvane::factory::ParameterChanges changes)
{
    // Counts from 0, so it serves as the index into the id arrays and, after the loop, as the
    // number of steps. The loop does not compare it with the size of those arrays, so a pattern
    // must have no more notes than there are step ids; the longest here has 16.
    int step = 0;

    // Writes two entries for each step given, so steps beyond the pattern's end stay unnamed and
    // keep their defaults. Eight notes give 16 entries, and an empty pattern gives none. A step
    // entry already present in changes is overwritten.
    for (const auto note : notes)
    {
        // A silent step gets 60 as its note in place of rest's own 0. In "Eighth Pulse" the fifth
        // entry is a rest: with step at 4, 60 goes to stepNoteIds[4], while the sixth entry stores
        // its own 36 in stepNoteIds[5].
        changes[Id::stepNoteIds[step]] = static_cast<float> (note == rest ? 60 : note);
        // The velocity is what makes a step silent. "Eighth Pulse" passes 110, so its steps 1 to 4
        // store 110, step 5 stores 0 and steps 6 to 8 store 110 again. One number serves all the
        // notes, so a pattern cannot carry accents.
        changes[Id::stepVelocityIds[step]] = static_cast<float> (note == rest ? 0 : velocity);
        // Moves on for a rest as well as for a note, so a silent step takes up its own place and
        // the notes after it stay in time. Skipping it would shrink "Eighth Pulse" to seven steps
        // and play its last three notes one step early.
        ++step;
    }

    // step now equals the number of entries given, rests included: 8 for "Eighth Pulse" and 16 for
    // "Step Runner". Deriving the length keeps it in line with the steps when a pattern is edited.
    // It is set last, so a SequencerLength passed in changes would be replaced.
    changes[Id::SequencerLength] = static_cast<float> (step);
    // changes is a by-value parameter, so the additions go into this function's own copy. The
    // result is the recipe's whole second list; for "Eighth Pulse" that is the caller's 3 entries,
    // 16 for the steps and 1 for the length, 20 in all.
    return changes;
}
} // namespace

// One voice plays far below full scale, so the distortion's drive ("DistGain") and the master
// volume set each patch's level; the factory-patch test holds the set to one loudness.
const std::vector<Recipe>& recipes()
{
    // Built once, on the first call, and kept until the program ends. Each row is filled by
    // position in Recipe's field order, so the two brace lists at its end must not be swapped:
    // both have the same type and the compiler would accept it. Portamento shows the difference:
    // "Hollow Lead" gives 0.2 on the host's scale, "Acid Line" 0.08 in the parameter's own unit.
    // The name also becomes the patch's file name, so it must be unique and fit for one. Non-empty
    // tag strings end in a comma, and every row sets OutputAmp.
    static const std::vector<Recipe> list {
        { "Init", "Init", "", "", "One saw through the open filter, driven a little: the starting point.",
          { { Id::DistGain, 0.6f }, { Id::SawAmp, 1.0f }, { Id::ADSRSustain, 0.9f }, { Id::VCFFreq, 0.85f } },
          { { Id::OutputAmp, 0.5f } } },

        //==============================================================================================
        // Basses
        { "Round Bass", "Bass", "Bass,Synth,", "Round,Warm,", "Saw and sub an octave down, closed filter, short decay.",
          { { Id::DistGain, 0.54f }, { Id::SawAmp, 0.75f }, { Id::SubOscAmp, 0.7f }, { Id::VCFFreq, 0.45f }, { Id::VCFResonance, 0.3f },
            { Id::ADSRDecay, 0.35f }, { Id::ADSRSustain, 0.5f }, { Id::VCFEnvModDepth, 0.6f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Sub Floor", "Bass", "Bass,Sub,", "Deep,Round,", "Mostly sub with a breath of pulse; holds the floor under a kick.",
          { { Id::DistGain, 0.13f }, { Id::SubOscAmp, 0.9f }, { Id::PulseAmp, 0.35f }, { Id::VCFFreq, 0.35f }, { Id::ADSRSustain, 0.8f },
            { Id::ADSRRelease, 0.2f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Rubber Pulse", "Bass", "Bass,Pulse,", "Punchy,Hollow,", "A narrow pulse and a snappy filter envelope; bounces on every note.",
          { { Id::DistGain, 0.705f }, { Id::PulseAmp, 0.85f }, { Id::SubOscAmp, 0.5f }, { Id::VCFFreq, 0.35f }, { Id::VCFResonance, 0.45f },
            { Id::VCFEnvModDepth, 0.75f }, { Id::ADSRDecay, 0.3f }, { Id::ADSRSustain, 0.3f } },
          { { Id::VCO1PulseWidth, 0.3f }, { Id::OutputAmp, 1.0f } } },
        { "Acid Line", "Bass", "Bass,Acid,", "Resonant,Squelchy,", "One saw into a high resonance swept by a short envelope, with glide.",
          { { Id::DistGain, 0.95f }, { Id::SawAmp, 0.85f }, { Id::VCFFreq, 0.3f }, { Id::VCFResonance, 0.8f }, { Id::VCFEnvModDepth, 0.85f },
            { Id::ADSRDecay, 0.4f }, { Id::ADSRSustain, 0.4f } },
          { { Id::KeyboardMode, legato }, { Id::Portamento, 0.08f }, { Id::OutputAmp, 1.0f } } },
        { "Driven Bass", "Bass", "Bass,Distorted,", "Aggressive,Dirty,", "Saw and sub through the distortion, tone half dark.",
          { { Id::SawAmp, 0.8f }, { Id::SubOscAmp, 0.6f }, { Id::VCFFreq, 0.5f }, { Id::VCFEnvModDepth, 0.5f },
            { Id::ADSRDecay, 0.45f }, { Id::ADSRSustain, 0.6f }, { Id::DistGain, 0.7f }, { Id::DistortionTone, 0.4f } },
          { { Id::OutputAmp, 0.46f } } },
        { "Unison Reese", "Bass", "Bass,Reese,", "Dark,Wide,", "Every voice on one note, detuned and spread; it slowly beats.",
          { { Id::DistGain, 0.121f }, { Id::SawAmp, 0.8f }, { Id::VCFFreq, 0.45f }, { Id::VCFResonance, 0.2f }, { Id::DetuneAmount, 0.35f },
            { Id::ADSRSustain, 0.85f }, { Id::ADSRRelease, 0.2f }, { Id::PanSpread, 0.6f } },
          { { Id::Unison, on }, { Id::OutputAmp, 0.793f } } },

        //==============================================================================================
        // Leads
        { "Hollow Lead", "Lead", "Lead,Pulse,", "Hollow,Soft,", "Pulse lead with a little glide and delay.",
          { { Id::DistGain, 0.487f }, { Id::PulseAmp, 0.8f }, { Id::VCFFreq, 0.7f }, { Id::VCFResonance, 0.4f }, { Id::ADSRSustain, 0.8f },
            { Id::Portamento, 0.2f }, { Id::DelayAmount, 0.35f }, { Id::DelayFeedback, 0.4f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Solo Saw", "Lead", "Lead,Mono,", "Bright,Cutting,", "Saw and a touch of sub, resonant and open, gliding between held notes.",
          { { Id::DistGain, 0.706f }, { Id::SawAmp, 0.85f }, { Id::SubOscAmp, 0.3f }, { Id::VCFFreq, 0.75f }, { Id::VCFResonance, 0.45f },
            { Id::VCFEnvModDepth, 0.3f }, { Id::ADSRSustain, 0.85f }, { Id::ADSRRelease, 0.2f } },
          { { Id::KeyboardMode, legato }, { Id::Portamento, 0.12f }, { Id::OutputAmp, 1.0f } } },
        { "Vibrato Square", "Lead", "Lead,Synth,", "Hollow,Moving,", "A square lead with a gentle LFO vibrato.",
          { { Id::DistGain, 0.141f }, { Id::PulseAmp, 0.85f }, { Id::VCFFreq, 0.65f }, { Id::ADSRAttack, 0.25f }, { Id::ADSRSustain, 0.9f },
            { Id::ADSRRelease, 0.3f }, { Id::SineLfo, 0.08f }, { Id::LFOFreq, 0.55f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Fuzz Lead", "Lead", "Lead,Distorted,", "Aggressive,Bright,", "Saw and pulse into hard distortion, with a slap of delay.",
          { { Id::SawAmp, 0.7f }, { Id::PulseAmp, 0.6f }, { Id::VCFFreq, 0.7f }, { Id::ADSRSustain, 0.9f },
            { Id::DistGain, 0.85f }, { Id::DistortionTone, 0.6f }, { Id::DelayAmount, 0.25f }, { Id::DelayFeedback, 0.3f } },
          { { Id::OutputAmp, 0.43f } } },
        { "Whistle", "Lead", "Lead,Soft,", "Airy,Soft,", "A closed pulse with a little noise and a slow attack, in a room.",
          { { Id::DistGain, 0.221f }, { Id::PulseAmp, 0.7f }, { Id::NoiseAmp, 0.25f }, { Id::VCFFreq, 0.55f }, { Id::ADSRAttack, 0.35f },
            { Id::ADSRSustain, 0.9f }, { Id::ADSRRelease, 0.35f }, { Id::ReverbMix, 0.3f } },
          { { Id::VCO1PulseWidth, 0.2f }, { Id::OutputAmp, 1.0f } } },

        //==============================================================================================
        // Pads
        { "Slow Strings", "Pad", "Pad,Strings,", "Warm,Soft,", "Saw and pulse with slow attack and release in a large room.",
          { { Id::DistGain, 0.201f }, { Id::SawAmp, 0.7f }, { Id::PulseAmp, 0.5f }, { Id::ADSRAttack, 0.55f }, { Id::ADSRRelease, 0.6f },
            { Id::ADSRSustain, 0.85f }, { Id::VCFFreq, 0.65f }, { Id::ReverbMix, 0.4f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Warm Pad", "Pad", "Pad,Synth,", "Warm,Round,", "Detuned saws under a low filter; a bed for chords.",
          { { Id::DistGain, 0.155f }, { Id::SawAmp, 0.75f }, { Id::VCFFreq, 0.5f }, { Id::DetuneAmount, 0.2f }, { Id::ADSRAttack, 0.45f },
            { Id::ADSRSustain, 0.9f }, { Id::ADSRRelease, 0.5f }, { Id::ReverbMix, 0.3f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 0.813f } } },
        { "Glass Pad", "Pad", "Pad,Bright,", "Bright,Airy,", "Narrow pulses with slow PWM, bright and wide.",
          { { Id::PulseAmp, 0.85f }, { Id::VCFFreq, 0.8f }, { Id::PwmLfoDepth, 0.6f }, { Id::LFOFreq, 0.2f },
            { Id::ADSRAttack, 0.4f }, { Id::ADSRSustain, 0.85f }, { Id::ADSRRelease, 0.5f }, { Id::PanSpread, 0.7f },
            { Id::ReverbMix, 0.35f } },
          { { Id::KeyboardMode, poly }, { Id::VCO1PulseWidth, 0.35f }, { Id::OutputAmp, 0.6f } } },
        { "Dark Choir", "Pad", "Pad,Vocal,", "Dark,Airy,", "Closed saws with breath noise and a slow filter swell.",
          { { Id::DistGain, 0.258f }, { Id::SawAmp, 0.7f }, { Id::NoiseAmp, 0.2f }, { Id::VCFFreq, 0.4f }, { Id::VCFResonance, 0.35f },
            { Id::VCFLfoModDepth, 0.2f }, { Id::LFOFreq, 0.15f }, { Id::ADSRAttack, 0.6f }, { Id::ADSRSustain, 0.9f },
            { Id::ADSRRelease, 0.55f }, { Id::ReverbMix, 0.45f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },
        { "Sweep Pad", "Pad", "Pad,Modulated,", "Moving,Resonant,", "A resonant filter sweeps slowly up and down under held chords.",
          { { Id::DistGain, 0.141f }, { Id::SawAmp, 0.6f }, { Id::PulseAmp, 0.5f }, { Id::VCFFreq, 0.45f }, { Id::VCFResonance, 0.55f },
            { Id::VCFLfoModDepth, 0.45f }, { Id::LFOFreq, 0.3f }, { Id::ADSRAttack, 0.35f }, { Id::ADSRSustain, 0.9f },
            { Id::ADSRRelease, 0.5f }, { Id::DelayAmount, 0.3f }, { Id::DelayFeedback, 0.45f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 0.841f } } },

        //==============================================================================================
        // Keys
        { "Soft Keys", "Keys", "Keys,Electric,", "Soft,Round,", "A pulse with a decaying filter, velocity to brightness.",
          { { Id::DistGain, 0.111f }, { Id::PulseAmp, 0.8f }, { Id::SubOscAmp, 0.3f }, { Id::VCFFreq, 0.45f }, { Id::VCFEnvModDepth, 0.5f },
            { Id::VCFVelocity, 0.5f }, { Id::ADSRDecay, 0.6f }, { Id::ADSRSustain, 0.4f }, { Id::ADSRRelease, 0.35f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },
        { "Organ Bars", "Keys", "Keys,Organ,", "Bright,Hollow,", "Saw, square and sub held at full level: no envelope to speak of.",
          { { Id::SawAmp, 0.55f }, { Id::PulseAmp, 0.65f }, { Id::SubOscAmp, 0.6f }, { Id::VCFFreq, 0.7f },
            { Id::ADSRSustain, 1.0f }, { Id::ADSRRelease, 0.1f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 0.794f } } },
        { "Brass Stabs", "Keys", "Keys,Brass,", "Bright,Punchy,", "Saws with a filter that swells open on each chord.",
          { { Id::DistGain, 0.194f }, { Id::SawAmp, 0.85f }, { Id::VCFFreq, 0.4f }, { Id::VCFEnvModDepth, 0.6f }, { Id::ADSRAttack, 0.2f },
            { Id::ADSRDecay, 0.5f }, { Id::ADSRSustain, 0.6f }, { Id::ADSRRelease, 0.3f }, { Id::ReverbMix, 0.2f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },
        { "Clav Pulse", "Keys", "Keys,Clavinet,", "Bright,Plucky,", "A thin pulse with a quick, resonant decay.",
          { { Id::DistGain, 0.362f }, { Id::PulseAmp, 0.9f }, { Id::VCFFreq, 0.5f }, { Id::VCFResonance, 0.4f }, { Id::VCFEnvModDepth, 0.7f },
            { Id::ADSRDecay, 0.4f }, { Id::ADSRSustain, 0.25f }, { Id::ADSRRelease, 0.15f } },
          { { Id::KeyboardMode, poly }, { Id::VCO1PulseWidth, 0.4f }, { Id::OutputAmp, 1.0f } } },

        //==============================================================================================
        // Plucks
        { "Bright Pluck", "Pluck", "Pluck,Synth,", "Bright,Plucky,", "A saw with a fast filter decay and no sustain.",
          { { Id::DistGain, 0.514f }, { Id::SawAmp, 0.9f }, { Id::VCFFreq, 0.4f }, { Id::VCFEnvModDepth, 0.8f }, { Id::ADSRDecay, 0.45f },
            { Id::ADSRSustain, 0.0f }, { Id::ADSRRelease, 0.4f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },
        { "Echo Pluck", "Pluck", "Pluck,Delay,", "Soft,Wide,", "A soft pulse pluck that the ping-pong delay carries on.",
          { { Id::DistGain, 0.436f }, { Id::PulseAmp, 0.85f }, { Id::VCFFreq, 0.45f }, { Id::VCFEnvModDepth, 0.6f }, { Id::ADSRDecay, 0.4f },
            { Id::ADSRSustain, 0.0f }, { Id::ADSRRelease, 0.4f }, { Id::DelayAmount, 0.5f }, { Id::DelayFeedback, 0.5f } },
          { { Id::KeyboardMode, poly }, { Id::DelayPPMode, on }, { Id::OutputAmp, 1.0f } } },
        { "Harp Glass", "Pluck", "Pluck,Bell,", "Bright,Airy,", "Saw and pulse with a long decay, in a large room.",
          { { Id::DistGain, 0.272f }, { Id::SawAmp, 0.6f }, { Id::PulseAmp, 0.6f }, { Id::VCFFreq, 0.6f }, { Id::VCFEnvModDepth, 0.5f },
            { Id::ADSRDecay, 0.6f }, { Id::ADSRSustain, 0.0f }, { Id::ADSRRelease, 0.6f }, { Id::ReverbMix, 0.45f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },
        { "Wood Pluck", "Pluck", "Pluck,Percussive,", "Dark,Punchy,", "A dark, short knock of pulse and noise.",
          { { Id::DistGain, 0.563f }, { Id::PulseAmp, 1.0f }, { Id::NoiseAmp, 0.35f }, { Id::VCFFreq, 0.4f }, { Id::VCFResonance, 0.25f },
            { Id::VCFEnvModDepth, 0.7f }, { Id::ADSRDecay, 0.4f }, { Id::ADSRSustain, 0.0f }, { Id::ADSRRelease, 0.25f } },
          { { Id::KeyboardMode, poly }, { Id::OutputAmp, 1.0f } } },

        //==============================================================================================
        // Sequences and arpeggios
        { "Up Arp", "Arpeggio", "Arpeggio,Synth,", "Bright,Plucky,", "Held notes played upwards in sixteenths.",
          { { Id::DistGain, 0.33f }, { Id::SawAmp, 0.85f }, { Id::VCFFreq, 0.5f }, { Id::VCFEnvModDepth, 0.6f }, { Id::ADSRDecay, 0.35f },
            { Id::ADSRSustain, 0.2f } },
          { { Id::SeqArpMode, arpeggiator }, { Id::SequencerRate, rate1_16 }, { Id::SequencerNoteOrder, arpUp },
            { Id::OutputAmp, 1.0f } } },
        { "Bounce Arp", "Arpeggio", "Arpeggio,Delay,", "Hollow,Wide,", "Held notes up and down in triplets, echoed.",
          { { Id::DistGain, 0.3f }, { Id::PulseAmp, 0.85f }, { Id::VCFFreq, 0.55f }, { Id::VCFResonance, 0.3f }, { Id::ADSRDecay, 0.3f },
            { Id::ADSRSustain, 0.3f }, { Id::DelayAmount, 0.4f }, { Id::DelayFeedback, 0.4f } },
          { { Id::SeqArpMode, arpeggiator }, { Id::SequencerRate, rate1_16t }, { Id::SequencerNoteOrder, arpUpDown },
            { Id::OutputAmp, 1.0f } } },
        { "Eighth Pulse", "Sequence", "Sequence,Bass,", "Dark,Punchy,", "The step sequencer's eighths on the held key, filter snapping shut.",
          { { Id::DistGain, 0.814f }, { Id::SawAmp, 0.8f }, { Id::SubOscAmp, 0.5f }, { Id::VCFFreq, 0.35f }, { Id::VCFResonance, 0.5f },
            { Id::VCFEnvModDepth, 0.7f }, { Id::ADSRDecay, 0.35f }, { Id::ADSRSustain, 0.1f } },
          pattern ({ 36, 36, 48, 36, rest, 36, 43, 46 }, 110,
                   { { Id::SeqArpMode, sequencer }, { Id::SequencerRate, rate1_8 }, { Id::OutputAmp, 1.0f } }) },
        { "Step Runner", "Sequence", "Sequence,Synth,", "Bright,Moving,", "Sixteenth steps from the sequencer, swung.",
          { { Id::DistGain, 0.36f }, { Id::PulseAmp, 0.8f }, { Id::VCFFreq, 0.5f }, { Id::VCFEnvModDepth, 0.5f }, { Id::ADSRDecay, 0.3f },
            { Id::ADSRSustain, 0.2f }, { Id::SequencerSwing, 0.3f } },
          pattern ({ 60, 67, 72, 67, 63, 67, 70, 72, 60, 67, 75, 67, 63, 70, 72, 79 }, 100,
                   { { Id::SeqArpMode, sequencer }, { Id::SequencerRate, rate1_16 }, { Id::OutputAmp, 1.0f } }) },

        //==============================================================================================
        // Effects
        { "Noise Wash", "Effect", "Effect,Noise,", "Airy,Wide,", "Filtered noise that swells and sinks into the reverb.",
          { { Id::DistGain, 0.945f }, { Id::NoiseAmp, 1.0f }, { Id::VCFFreq, 0.65f }, { Id::VCFResonance, 0.3f }, { Id::VCFLfoModDepth, 0.4f },
            { Id::LFOFreq, 0.25f }, { Id::ADSRAttack, 0.5f }, { Id::ADSRSustain, 0.9f }, { Id::ADSRRelease, 0.6f },
            { Id::ReverbMix, 0.6f }, { Id::ReverbDecay, 0.7f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Siren", "Effect", "Effect,Modulated,", "Bright,Moving,", "A square LFO throws the pitch up and down.",
          { { Id::DistGain, 0.313f }, { Id::SawAmp, 0.8f }, { Id::VCFFreq, 0.7f }, { Id::SquareLfo, 0.3f }, { Id::LFOFreq, 0.35f },
            { Id::ADSRSustain, 0.9f }, { Id::DelayAmount, 0.3f }, { Id::DelayFeedback, 0.5f } },
          { { Id::OutputAmp, 1.0f } } },
        { "Pulse Gate", "Effect", "Effect,Rhythmic,", "Hollow,Moving,", "The envelope repeats by itself: a held note chops into pulses.",
          { { Id::DistGain, 0.61f }, { Id::PulseAmp, 0.8f }, { Id::SubOscAmp, 0.4f }, { Id::VCFFreq, 0.6f }, { Id::ADSRDecay, 0.3f },
            { Id::ADSRSustain, 0.35f }, { Id::ADSRRelease, 0.1f }, { Id::ReverbMix, 0.25f } },
          { { Id::ADSRRepeat, autoRepeat }, { Id::OutputAmp, 1.0f } } },
    };
    // Hands out a reference to the one list, so callers need no copy and cannot change it. They
    // see the rows in the order above, with "Init" first, and the patch writer stops at the first
    // row that fails.
    return list;
}

} // namespace TarnexFactory
