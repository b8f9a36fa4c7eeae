/*
 * Drives a voice's two envelopes: parameter values reach them through setter callbacks, notes
 * through startNote and releaseNote, and process renders them into buffers set from outside. Each
 * override that has a base version calls it first, so the parameters' modulators are handled
 * before the envelopes. Both envelopes get the same note events and differ only in their settings
 * and output.
 */
#include "dunmoor/stages/EnvelopeStage.h"

#include "dunmoor/parameters/ParameterIds.h"

namespace Dunmoor::Stages
{

// The 44100 passed to the base is a starting rate, in force until setSampleRate is called.
EnvelopeStage::EnvelopeStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* unit,
                              korvane::MacroManager& macros)
    : XModdedProcessor (&state, 44100.0f, unit, &macros),
      env1Attack (*unit, 1, korvane::additiveModulation),
      env1Decay (*unit, 1, korvane::additiveModulation),
      env1Sustain (*unit, 1, korvane::additiveModulation),
      env1Release (*unit, 1, korvane::additiveModulation),
      env1Velocity (*unit, 1, korvane::additiveModulation),
      env2Attack (*unit, 1, korvane::additiveModulation),
      env2Decay (*unit, 1, korvane::additiveModulation),
      env2Sustain (*unit, 1, korvane::additiveModulation),
      env2Release (*unit, 1, korvane::additiveModulation),
      env2Velocity (*unit, 1, korvane::additiveModulation)
{
    jassert (unit != nullptr);

    // The envelopes run at the stage's rate from the start, as after setSampleRate.
    envelope1.setSampleRate (sampleRate);
    envelope2.setSampleRate (sampleRate);

    initialiseParameters();
}

EnvelopeStage::~EnvelopeStage() = default;

void EnvelopeStage::initialiseParameters()
{
    namespace Id = Dunmoor::ParameterIds;

    // The callbacks capture this, so the stage must stay at one address; being non-copyable
    // ensures that.
    initialiseXModParameter (env1Attack,   [this] (float x) { envelope1.setAttack (x); },  Id::Env1Attack, 1);
    initialiseXModParameter (env1Decay,    [this] (float x) { envelope1.setDecay (x); },   Id::Env1Decay, 1);
    initialiseXModParameter (env1Sustain,  [this] (float x) { envelope1.setSustain (x); }, Id::Env1Sustain, 1);
    initialiseXModParameter (env1Release,  [this] (float x) { envelope1.setRelease (x); }, Id::Env1Release, 1);
    initialiseXModParameter (env1Velocity, [this] (float x) { envelope1.setVelocityAmount (x); }, Id::Env1Velocity, 1);
    initialiseXModParameter (env2Attack,   [this] (float x) { envelope2.setAttack (x); },  Id::Env2Attack, 1);
    initialiseXModParameter (env2Decay,    [this] (float x) { envelope2.setDecay (x); },   Id::Env2Decay, 1);
    initialiseXModParameter (env2Sustain,  [this] (float x) { envelope2.setSustain (x); }, Id::Env2Sustain, 1);
    initialiseXModParameter (env2Release,  [this] (float x) { envelope2.setRelease (x); }, Id::Env2Release, 1);
    initialiseXModParameter (env2Velocity, [this] (float x) { envelope2.setVelocityAmount (x); }, Id::Env2Velocity, 1);
}

void EnvelopeStage::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);
    envelope1.setSampleRate (newSampleRate);
    envelope2.setSampleRate (newSampleRate);
}

void EnvelopeStage::startNote (int note, float noteVelocity)
{
    XModdedProcessor::startNote (note, noteVelocity);

    // Halving brings the 0 to 2 input back to 0 to 1 before it is squared: 1.6 becomes 0.8 and
    // then 0.64. Both terms are set ahead of noteOn, so the attack begins with this note's value.
    const float v = noteVelocity * 0.5f;
    envelope1.setVelocityTerm (v * v);
    envelope2.setVelocityTerm (v * v);
    envelope1.noteOn();
    envelope2.noteOn();
}

void EnvelopeStage::releaseNote()
{
    // This only begins the release; process has to keep running for the fall to be rendered.
    XModdedProcessor::releaseNote();
    envelope1.noteOff();
    envelope2.noteOff();
}

void EnvelopeStage::process (int numSamples) noexcept
{
    // An empty block leaves the outputs and both envelopes as they were.
    if (numSamples < 1)
        return;

    // An envelope without an output is skipped and does not advance, while the other still
    // renders.
    if (auto* out = envelope1.output)
        envelope1.render (out, numSamples);

    if (auto* out = envelope2.output)
        envelope2.render (out, numSamples);
}

} // namespace Dunmoor::Stages
