/*
 * Runs a voice's LFO from parameter bindings, two tempo sources and per-note events. Each
 * parameter callback writes straight into the LFO. A block is rendered either directly by
 * process(), or in two steps: planLane() lends the LFO's state to a shared lane set, and
 * finishLane() takes state and samples back once the lanes have run. Both ways end by publishing
 * the block's first sample for the display.
 */
#include "dunmoor/stages/LFOStage.h"

#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/parameters/ParameterIds.h"

namespace Dunmoor::Stages
{

LFOStage::LFOStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
                    korvane::ohm::mppi::TimeUnit* lfoTimeUnit, korvane::MacroManager& macros, DSP::Wavetables& tables)
    : XModdedProcessor (&state, 44100.0f, xmodTimeUnit, &macros),
      lfo (tables),
      lfoTempoUnit (lfoTimeUnit),
      speedParameter (*xmodTimeUnit, -10, korvane::exponentialModulation)
{
    jassert (xmodTimeUnit != nullptr && lfoTimeUnit != nullptr);

    // The LFO runs at the stage's rate from the start, not only after the first setSampleRate.
    if (lfoTempoUnit != nullptr)
        lfo.setTempo (static_cast<float> (lfoTempoUnit->tempo.load()));

    lfo.setSampleRate (sampleRate);

    initialiseParameters();

    if (lfoTempoUnit != nullptr)
        lfoTempoUnit->addListener (&lfoTempoListener);   // not added twice
}

LFOStage::~LFOStage()
{
    // The listener is a member of this stage and the unit outlives it, so the unit would call into
    // a destroyed object if it stayed registered.
    if (lfoTempoUnit != nullptr)
        lfoTempoUnit->removeListener (&lfoTempoListener);
}

void LFOStage::initialiseParameters()
{
    namespace Id = Dunmoor::ParameterIds;

    initialiseXModParameter (speedParameter, [this] (float x) { lfo.setRate (x); }, Id::LfoSpeed, 1);

    initialiseParameter (delayParameter, [this] (float x) { lfo.setDelay (x); }, Id::LfoDelay);

    if (auto* macros = getMacroManager())
        macros->registerParameter (&delayParameter);

    initialiseParameter (syncParameter, [this] (float x) { lfo.setSync (x != 0.0f); }, Id::LfoSync);
    initialiseParameter (shapeParameter, [this] (float x) { lfo.setWaveform (static_cast<int> (x)); }, Id::LfoShapes);
    // A delivery of either value resets the LFO. This binding comes last in the loop below, so the
    // first reset follows delay, sync and shape.
    initialiseParameter (retriggerParameter, [this] (float x)
    {
        retrigger = x != 0.0f;
        lfo.reset();
    }, Id::LfoRetrig);

    // Bindings that are not queued at attachment deliver their host value now, so the LFO
    // starts from the state rather than from its field defaults.
    for (auto* binding : { static_cast<korvane::Parameter*> (&delayParameter), static_cast<korvane::Parameter*> (&syncParameter),
                           static_cast<korvane::Parameter*> (&shapeParameter), static_cast<korvane::Parameter*> (&retriggerParameter) })
        binding->update (0.0f);
}

void LFOStage::setSampleRate (float newSampleRate)
{
    XModdedProcessor::setSampleRate (newSampleRate);
    lfo.setSampleRate (newSampleRate);
}

void LFOStage::startNote (int note, float noteVelocity)
{
    XModdedProcessor::startNote (note, noteVelocity);
    lfo.resetFade();

    // Without retrigger the phase runs on from the previous note; the fade restarts either way.
    if (retrigger)
        lfo.resetPhase();
}

void LFOStage::tempoChanged (float bpm)
{
    XModdedProcessor::tempoChanged (bpm);
}

void LFOStage::LfoTempoListener::tempoChanged (float bpm)
{
    stage.lfo.setTempo (bpm);
}

int LFOStage::planLane (int numSamples, DSP::LFOLanes& lanes) noexcept
{
    jassert (numSamples == lanes.getNumSamples());
    DSP::LFO::LaneState state;

    // These cases are finished here, so a return of -1 means the block and display value are
    // already dealt with and finishLane() must not follow.
    if (lfo.getOutputBlock() == nullptr || numSamples <= 0 || ! lfo.getLaneState (state))
    {
        process (numSamples);
        return -1;
    }

    const int lane = lanes.addLane (state);

    // The lane set did not take the state, so the LFO renders this block itself.
    if (lane < 0)
        process (numSamples);

    return lane;
}

void LFOStage::finishLane (const DSP::LFOLanes& lanes, int lane) noexcept
{
    // Not null here: planLane() hands out a lane index only when an output block is set.
    auto* block = lfo.getOutputBlock();
    lfo.setLaneResult (lanes.getState (lane), lanes.holdDue (lane));
    lanes.getOutput (lane, block);
    setDisplayValue (block[0]);
}

void LFOStage::process (int numSamples) noexcept
{
    auto* block = lfo.getOutputBlock();

    if (block == nullptr || numSamples <= 0)
        return;

    lfo.render (block, numSamples);
    setDisplayValue (block[0]);
}

void LFOStage::setVelocityRateContribution (float contribution) noexcept
{
    // The LFO takes both offsets in one call, so the other one is passed again from its field.
    // With aftertouch at 0.1, a velocity contribution of 0.2 sends (0.2, 0.1).
    velocityRateContribution = contribution;
    lfo.setRateOffsets (velocityRateContribution, aftertouchRateContribution);
}

void LFOStage::setAftertouchRateContribution (float contribution) noexcept
{
    aftertouchRateContribution = contribution;
    lfo.setRateOffsets (velocityRateContribution, aftertouchRateContribution);
}

} // namespace Dunmoor::Stages
