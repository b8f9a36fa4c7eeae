/*
 * Turns host parameters, tempo, transport and keys into a sample count that drives the embedded
 * sequence. Once per block updateParameters applies a waiting tempo and runs the binding
 * callbacks, which reach the private setters; processClock then hands the sequence one count per
 * sample. Tempo and rate meet in setRate, which derives the step length in samples, so a change to
 * either goes through it. Some setters write a second host parameter to keep related settings
 * consistent, and that value returns through its own binding.
 */
#include "tarnex/sequencer/Sequencer.h"

#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/ValueTexts.h"

#include <cmath>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;
namespace IDs = Tarnex::IDs;
using namespace Tarnex::Sequencing;

// Rounds instead of truncating, so a choice value that arrives as 2.9999 selects 3, not 2.
int asInt (float value) noexcept
{
    return juce::roundToInt (value);
}
} // namespace

Tarn_Sequencer::Tarn_Sequencer (juce::AudioProcessorValueTreeState& state, juce::ValueTree& data, float rate,
                                korvane::ohm::mppi::TimeUnit& unit)
    : Tarnex_XModdedProcessor (&state, rate, unit),
      sequence (state, rate, unit),
      processorData (data)
{
    // Set before anything below can arm the job, because the stored play mode is applied through
    // it at the end of this constructor.
    playModeJob.job = [this] { applyPlayMode(); };

    const auto bind = [this] (korvane::StaticParameter& binding, const juce::String& id, std::function<void (float)> callback)
    {
        initialiseParameter (binding, callback, id);

        // The sequencer starts from the parameters' current values.
        if (binding.isAttached())
            callback (binding.getTarget());
    };

    bind (lengthBinding, ID::SequencerLength, [this] (float v) { setLength (asInt (v)); });
    bind (swingBinding, ID::SequencerSwing, [this] (float v) { sequence.setSwing (v); });
    bind (rateBinding, ID::SequencerRate, [this] (float v) { setRate (v); });
    bind (lowerLimitBinding, ID::SequencerRandomiseLowerLimit, [this] (float v) { setLowerLimit (asInt (v)); });
    bind (upperLimitBinding, ID::SequencerRandomiseUpperLimit, [this] (float v) { setUpperLimit (asInt (v)); });
    bind (noteOrderBinding, ID::SequencerNoteOrder, [this] (float v) { setDirection (asInt (v)); });
    // Bound after the length, whose target setSeqArpMode reads, and before the record switch,
    // whose callback checks the mode set here.
    bind (seqArpModeBinding, ID::SeqArpMode, [this] (float v) { setSeqArpMode (asInt (v)); });
    bind (recordBinding, ID::Record, [this] (float v) { setRecord (v != 0.0f); });

    processorData.addListener (this);

    if (processorData.hasProperty (IDs::globalTempo))
        applyTempo (static_cast<float> (processorData[IDs::globalTempo]));

    if (processorData.hasProperty (IDs::sequencerPlayMode))
    {
        setPlayMode (static_cast<int> (processorData[IDs::sequencerPlayMode]));
        // Applies the stored mode now instead of at the first clocked sample. Nothing is pending
        // if it equals the initial cyclePlay.
        playModeJob.runIfPending();
    }
}

Tarn_Sequencer::~Tarn_Sequencer()
{
    processorData.removeListener (this);
}

//==============================================================================
void Tarn_Sequencer::setSampleRate (float newSampleRate)
{
    sequence.setSampleRate (newSampleRate);
    Tarnex_XModdedProcessor::setSampleRate (newSampleRate);
    // The step length in samples depends on the sample rate, so it is derived again once the new
    // rate has been passed on.
    setRate (rateBinding.getTarget());
    sequence.stop();
}

void Tarn_Sequencer::updateParameters (int numSamples)
{
    // The flag is cleared before the value is read. A tempo stored in between raises the flag
    // again and is at worst applied twice, never lost.
    if (tempoPending.exchange (false))
        applyTempo (pendingTempo.load());

    processQueuedParameters (numSamples);
    sequence.processQueuedParameters (numSamples);
    sequence.applyRequestedReset();
}

void Tarn_Sequencer::processClock (int numSamples, std::int64_t& hostSampleCount)
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The host count advances in every mode, even when the sequencer is off. Starting at 1000,
        // a block of 64 samples uses 1000 to 1063 and leaves 1064 for the next block.
        if (hostPlaying)
            hostSamplePosition = hostSampleCount++;

        // Comes before the off-mode check, so a play mode change is taken up even while the
        // sequencer is off.
        playModeJob.runIfPending();

        if (seqArpMode == offMode)
            continue;

        const bool followsHost = playMode.load (std::memory_order_relaxed) == dawPlay && hostPlaying
                              && seqArpMode != arpeggiatorMode;
        // The free-running count pauses while the host's position is followed and resumes from
        // where it was. It keeps advancing during recording, although the sequence is not clocked
        // then.
        const std::int64_t count = followsHost ? hostSamplePosition : freeRunningCount++;

        if (! recording)
            sequence.handleNoteTrigger (count);
    }
}

int Tarn_Sequencer::setRate (float rateIndex)
{
    const float beats = beatsPerStep (asInt (rateIndex));
    const float stepsPerSecond = static_cast<float> (sequence.getTempo()) / 60.0f;

    // Tempo / 60 is beats per second, and the result is rounded up to whole samples. At 120 bpm,
    // 44100 Hz and a quarter of a beat per step: 44100 / 2 * 0.25 = 5512.5, so 5513.
    samplesPerStep = beats > 0.0f && stepsPerSecond > 0.0f
                   ? static_cast<int> (std::ceil (sampleRate / stepsPerSecond * beats))
                   : 0;

    sequence.setBeatsPerStep (beats);
    sequence.setSamplesPerStep (samplesPerStep);
    return samplesPerStep;
}

void Tarn_Sequencer::setHostPlaying (bool playing)
{
    hostPlaying = playing;
    sequence.setHostPlaying (playing);

    if (playMode.load() == dawPlay && seqArpMode != arpeggiatorMode)
    {
        // Works from the quarter notes last given to setHostPosition, so that position has to be
        // current before the transport is reported as playing.
        if (playing)
            sequence.startFromHostPosition();
        else
            sequence.stop();
    }
}

void Tarn_Sequencer::setPlayMode (int mode)
{
    // Arms the job only on a real change, so sending the same mode again does not reset the
    // position.
    if (playMode.exchange (mode) != mode)
        playModeJob.arm();
}

void Tarn_Sequencer::applyPlayMode()
{
    sequence.resetPosition();
    sequence.clearStepIndicators();

    const int mode = playMode.load();

    // Equal when the mode was changed and changed back before the job ran; the position is still
    // reset, but sounding and held notes are left alone.
    if (mode == sequence.getPlayMode())
        return;

    sequence.setPlayMode (mode);
    sequence.stop();

    // Transposition survives only a switch to "Key" or "Latch" outside the arpeggiator.
    if (! (seqArpMode != arpeggiatorMode && mode >= keyPlay))
        sequence.clearNoteOffsets();
}

//==============================================================================
void Tarn_Sequencer::keyDown (int note, int velocity, int channel, int keysHeld)
{
    if (seqArpMode == offMode)
        return;

    keysHeldCount = keysHeld;
    sequence.setKeysHeld (keysHeld > 0);

    if (keysHeld == 1)
    {
        // The first key of a new chord drops the latched notes.
        if (playMode.load() == latchPlay)
            sequence.releaseHeldNotes();

        // Restarts the free-running clock at 0, so step timing is counted from this first key and
        // not from wherever the count had got to.
        if (seqArpMode == arpeggiatorMode || playMode.load() == keyPlay)
            freeRunningCount = 0;
    }

    sequence.keyDown (note, velocity, channel);
}

void Tarn_Sequencer::keyUp (int note, int keysHeld)
{
    if (seqArpMode == offMode)
        return;

    keysHeldCount = keysHeld;
    sequence.setKeysHeld (keysHeld > 0);
    sequence.keyUp (note);
}

bool Tarn_Sequencer::isCapturingKeys() const noexcept
{
    if (playMode.load() == dawPlay && seqArpMode != arpeggiatorMode)
        return hostPlaying;

    // While recording, keys are captured only once the record count exceeds the length: with a
    // length of 8, a count of 8 gives false and 9 gives true.
    return ! recording || length < sequence.getRecordCount();
}

juce::String Tarn_Sequencer::getNoteOrderText (int index) const
{
    // The host parameter's mode, as the host's texts show it: the audio thread's copy lags a block.
    return Tarnex::Texts::noteOrderText (index, asInt (seqArpModeBinding.getTarget()));
}

//==============================================================================
void Tarn_Sequencer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in child trees, so other tree types are filtered out
    // here.
    if (tree.getType() != IDs::processorData)
        return;

    if (property == IDs::globalTempo)
    {
        // The value is stored before the flag, so the audio thread cannot see the flag without the
        // tempo that belongs to it.
        pendingTempo.store (static_cast<float> (tree[property]));
        tempoPending.store (true);
    }
    else if (property == IDs::sequencerPlayMode)
    {
        setPlayMode (static_cast<int> (tree[property]));
    }
}

void Tarn_Sequencer::applyTempo (float bpm)
{
    // NaN, infinity and values outside lowestTempo to highestTempo fall back to fallbackTempo. The
    // sequence gets a whole number from usableTempo, while getTempo reports the unrounded value.
    const bool usable = std::isfinite (bpm) && bpm >= lowestTempo && bpm <= highestTempo;
    tempo = usable ? bpm : fallbackTempo;
    const int whole = usableTempo (tempo);
    sequence.setTempo (whole);
    // Has to follow sequence.setTempo, because setRate reads the tempo back from the sequence.
    setRate (rateBinding.getTarget());
    sequence.setSwing (swingBinding.getTarget());
}

void Tarn_Sequencer::setSeqArpMode (int mode)
{
    sequence.setSeqArpMode (mode);
    sequence.resetPosition();

    if (mode == sequencerMode)
        sequence.setLength (asInt (lengthBinding.getTarget()));

    seqArpMode = mode;

    // Recording belongs to the sequencer mode, so leaving that mode switches the host parameter
    // off. setRecord does the reverse, and neither write triggers another: setRecord (false) and a
    // switch to sequencerMode write nothing.
    if (mode != sequencerMode && recording)
        writeParameter (ID::Record, 0.0f);

    sequence.stop();
}

void Tarn_Sequencer::setDirection (int order)
{
    noteOrder = order;
    sequence.setDirection (order);
}

void Tarn_Sequencer::setLength (int newLength)
{
    // Clamped to at least one step and at most numSteps; isCapturingKeys compares against this
    // clamped copy.
    length = juce::jlimit (1, numSteps, newLength);
    sequence.setLength (length);
}

void Tarn_Sequencer::setLowerLimit (int lower)
{
    // Pushes the upper limit along: a lower limit of 70 against an upper of 60 raises the upper to
    // 70. Equal limits pass both checks, so the two callbacks do not keep writing to each other.
    if (lower > asInt (upperLimitBinding.getTarget()))
        writeParameter (ID::SequencerRandomiseUpperLimit, static_cast<float> (lower));
}

void Tarn_Sequencer::setUpperLimit (int upper)
{
    if (upper < asInt (lowerLimitBinding.getTarget()))
        writeParameter (ID::SequencerRandomiseLowerLimit, static_cast<float> (upper));
}

void Tarn_Sequencer::setRecord (bool on)
{
    recording = on;
    sequence.setRecord (on);

    if (seqArpMode == offMode && on)
        writeParameter (ID::SeqArpMode, static_cast<float> (sequencerMode));
}

void Tarn_Sequencer::writeParameter (const juce::String& id, float value)
{
    // An id without a parameter is ignored. setValueNotifyingHost expects a value from 0 to 1,
    // hence the conversion from the parameter's own units.
    if (auto* parameter = valueTreeState->getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace Tarnex
