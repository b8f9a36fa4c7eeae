/*
 * Connects the plugin's parameters to the control stage. The constructor gives the envelope
 * working values and binds one handler to each parameter; the handlers write straight into the
 * stage's envelope and LFO. Changes of LFO rate and sync only mark the rate as dirty, and the
 * stage recomputes it at its next prepareSubBlock. Tempo is read from the shared time unit, at
 * construction and again at each tempo change.
 */
#include "tarnex/stages/KV_ControlStage.h"

#include "tarnex/parameters/Constants.h"

namespace Tarnex
{

KV_ControlStage::KV_ControlStage (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (state, rate, unit)
{
    namespace ID = Tarnex::ParameterIDs;
    auto& envelope = stage.envelope;

    // These stand until the bindings deliver their values.
    envelope.attackTime = 10.0f;
    // The attack and decay times are plain fields, so each needs its set call afterwards to take
    // effect; the handlers below keep the same order.
    envelope.setAttack();
    envelope.decayTime = 10.0f;
    envelope.setDecay();
    envelope.setSustainLevel (0.5f);
    envelope.setReleaseTime (10.0f);
    envelope.releaseOvershoot = 0.01f;

    initialiseXModParameter (attack, [this] (float v) { stage.envelope.attackTime = v; stage.envelope.setAttack(); }, ID::ADSRAttack);
    initialiseXModParameter (decay, [this] (float v) { stage.envelope.decayTime = v; stage.envelope.setDecay(); }, ID::ADSRDecay);
    initialiseXModParameter (sustain, [this] (float v) { stage.envelope.setSustainLevel (v); }, ID::ADSRSustain);
    initialiseXModParameter (release, [this] (float v) { stage.envelope.setReleaseTime (v); }, ID::ADSRRelease);
    initialiseParameter (repeat, [this] (float v)
                         {
                             stage.setRepeatMode (static_cast<int> (v));

                             // Called after the mode is set, so the callback already finds the new
                             // mode in the stage.
                             if (repeatCallback)
                                 repeatCallback();
                         }, ID::ADSRRepeat);
    // Marking the rate instead of computing it means that several changes before one sub-block
    // cost a single updateRate.
    initialiseXModParameter (lfoFrequency, [this] (float v) { stage.lfo.rate = v; stage.lfo.rateDirty = true; }, ID::LFOFreq);
    initialiseParameter (lfoRetrigger, [this] (float v) { stage.lfo.retrigger = v != 0.0f; }, ID::LFORetrigger);
    initialiseParameter (lfoSync, [this] (float v) { stage.lfo.sync = v != 0.0f; stage.lfo.rateDirty = true; }, ID::LFOSync);
    initialiseXModParameter (sineLfo, [this] (float v) { stage.lfo.sineWeight = v; }, ID::SineLfo);
    initialiseXModParameter (squareLfo, [this] (float v) { stage.lfo.squareWeight = v; }, ID::SquareLfo);

    stage.lfo.tempo = static_cast<float> (getTimeUnit().getTempo());
}

void KV_ControlStage::setSampleRate (float rate)
{
    sampleRate = rate;
    stage.setSampleRate (rate);
}

void KV_ControlStage::setScratchBuffer (float* scratch)
{
    Tarnex_XModdedProcessor::setScratchBuffer (scratch);
    stage.setScratchBuffer (scratch);
}

void KV_ControlStage::tempoChanged (float bpm)
{
    Tarnex_XModdedProcessor::tempoChanged (bpm);
    stage.lfo.tempo = static_cast<float> (getTimeUnit().getTempo());

    // Without a sample rate the increment would come out as 0, so the work is left to the next
    // prepareSubBlock.
    if (stage.lfo.sampleRate > 0.0f)
        stage.lfo.updateRate();
    else
        stage.lfo.rateDirty = true;
}

} // namespace Tarnex
