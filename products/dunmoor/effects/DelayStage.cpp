/*
 * Adds echoes to the buffer from two delay lines, each of which can feed back into the other.
 * Parameter callbacks set times, feedback and level on both lines, and process drains them before
 * it runs any audio. Both times pass through applyTime, which reads them as seconds or as beats
 * depending on the sync switch. The last time given to each side is stored, so that a new sample
 * rate can place it again.
 */
#include "dunmoor/effects/DelayStage.h"

#include "dunmoor/effects/ModulatorRest.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>

namespace Dunmoor::Stages
{

namespace Ids = Dunmoor::ParameterIds;

DelayStage::DelayStage (Dunmoor::Parameters& parameterSetToUse, float rate,
                        korvane::ohm::mppi::TimeUnit* tempoUnits, korvane::MacroManager* macros)
    : XModdedProcessor (&parameterSetToUse.getValueTreeState(), rate, tempoUnits, macros),
      tempoUnit (tempoUnits + 1),
      feedback (tempoUnits[0], 1, korvane::additiveModulation),
      level (tempoUnits[0], 1, korvane::additiveModulation),
      wetBuffer (2, wetBufferSize)
{
    // No callback here: process reads the switch directly.
    initialiseParameter (state, {}, Ids::DelayState);
    initialiseParameter (sync, [this] (float v) { setSync (v); }, Ids::DelaySync);
    initialiseParameter (crossfeed, [this] (float v) { setCrossfeed (v); }, Ids::DelayCrossfeed);
    initialiseParameter (timeLeft, [this] (float v) { setTimeLeft (v); }, Ids::DelayTimeLeft);
    initialiseParameter (timeRight, [this] (float v) { setTimeRight (v); }, Ids::DelayTimeRight);
    initialiseXModParameter (feedback, [this] (float v) { setFeedback (v); }, Ids::DelayFeedback, 1);
    initialiseXModParameter (level, [this] (float v) { setLevel (v); }, Ids::DelayAmount, 1);

    if (macroManager != nullptr)
    {
        macroManager->registerParameter (&timeLeft);
        macroManager->registerParameter (&timeRight);
    }

    wetBuffer.clear();

    // Each line reads the other's last output through a pointer into this object, so the stage
    // must stay at one address and cannot be copied.
    leftLine.crossSource = &rightLine.lastRead;
    rightLine.crossSource = &leftLine.lastRead;

    for (auto* line : { &leftLine, &rightLine })
    {
        // Starting values, which hold until the bindings deliver their own.
        line->noGlide = false;
        line->setFeedback (0.5);
        line->setDamping (0.2);
    }

    // The time bindings deliver only on a change, so start from the host's current times.
    storedLeftTime = timeLeft.getTarget();
    storedRightTime = timeRight.getTarget();
    // Needs the stored times from just above, because it converts them to samples for both lines.
    setSampleRate (rate);

    tempoUnit->addListener (this);   // not added twice when it is also the base's unit
}

DelayStage::~DelayStage()
{
    // Without this the unit would keep a pointer to a destroyed listener and call it at the next
    // tempo change.
    tempoUnit->removeListener (this);
}

void DelayStage::setSampleRate (float newSampleRate)
{
    // The base takes the rate first, since applyTime reads it back through getSampleRate.
    XModdedProcessor::setSampleRate (newSampleRate);

    // What the histories hold was written at the old rate: place the new times at once.
    for (auto* line : { &leftLine, &rightLine })
    {
        line->setSampleRate (newSampleRate);
        line->noGlide = true;
    }

    // noGlide has to be set around these two calls only; later time changes glide again.
    setTimeLeft (storedLeftTime);
    setTimeRight (storedRightTime);

    leftLine.noGlide = false;
    rightLine.noGlide = false;
}

void DelayStage::process (int start, int numSamples, juce::AudioBuffer<float>& buffer) noexcept
{
    processQueuedParameters (numSamples);

    // The exchange takes the request and resets it in one step, so one request erases once. It is
    // handled before the on/off test, so a stage that is off is erased too.
    if (clearRequest.exchange (false))
        clearBuffers();

    // While off, the lines do not run and their histories stay as they are. Only the modulator
    // triggers are dropped, and only if feedback or level is not yet at rest.
    if (state.getTarget() == 0.0f)
    {
        if (! modulatorsAtRest ({ &feedback, &level }))
            clearModulatorTriggers();

        return;
    }

    const int numChannels = std::min (buffer.getNumChannels(), 2);

    if (numChannels == 0)
        return;

    // The wet buffer is indexed from the piece's start, so host blocks of any length fit.
    for (int done = 0; done < numSamples; done += wetBufferSize)
    {
        // A call of 10000 samples runs as pieces of 4096, 4096 and 1808.
        const int n = std::min (wetBufferSize, numSamples - done);
        const int offset = start + done;

        // Cleared for each piece so that nothing from the previous one can be added to the buffer
        // again.
        wetBuffer.clear (0, n);

        const float* inL = buffer.getReadPointer (0, offset);
        float* wetL = wetBuffer.getWritePointer (0);

        if (numChannels == 2)
        {
            const float* inR = buffer.getReadPointer (1, offset);
            float* wetR = wetBuffer.getWritePointer (1);

            DSP::FeedbackDelay::processPair (leftLine, rightLine, inL, inR, wetL, wetR, n);
        }
        else
        {
            // With one channel only the left line advances.
            for (int i = 0; i < n; ++i)
                leftLine.process (inL[i], wetL[i]);
        }

        // The dry signal stays at full gain; the level parameter acts inside the lines as
        // outputLevel. Channels beyond the second are left untouched.
        for (int c = 0; c < numChannels; ++c)
            buffer.addFrom (c, offset, wetBuffer, c, 0, n);
    }
}

void DelayStage::clearBuffers() noexcept
{
    leftLine.clearHistory();
    rightLine.clearHistory();
    // A direct call also settles a pending request, so the next process call does not erase a
    // second time.
    clearRequest.store (false);
}

bool DelayStage::isSynced() const noexcept
{
    return sync.getRamp().current != 0.0f;
}

void DelayStage::applyTime (DSP::FeedbackDelay& line, float time)
{
    const float fs = getSampleRate();

    if (isSynced())
    {
        const float bpm = static_cast<float> (tempoUnit->tempo.load());
        // Samples per beat times beats: at 48000 Hz and 120 bpm a beat is 24000 samples, so a time
        // of 0.75 gives 18000.
        line.setDelayImmediate (fs / (bpm / 60.0f) * time);
    }
    else
    {
        // Here the time is in seconds and the fraction of a sample is dropped: 44100 * 0.0625 =
        // 2756.25 becomes 2756.
        line.setDelay (static_cast<int> (fs * time));
    }
}

void DelayStage::setTimeLeft (float value)
{
    storedLeftTime = value;
    applyTime (leftLine, value);
}

void DelayStage::setTimeRight (float value)
{
    storedRightTime = value;
    applyTime (rightLine, value);
}

void DelayStage::setFeedback (float value)
{
    // Both branches meet at 0.3, so damping does not jump at 0.5; it then rises to 0.35 at 0.75
    // and 0.4 at 1.
    const double damping = value <= 0.5f ? 0.3 : 0.3 + (value - 0.5) * 0.2;   // darker repeats above 0.5

    for (auto* line : { &leftLine, &rightLine })
    {
        line->setFeedback (value);
        line->setDamping (damping);
    }
}

void DelayStage::setLevel (float value)
{
    leftLine.outputLevel = value;
    rightLine.outputLevel = value;
}

void DelayStage::setCrossfeed (float value)
{
    // The amount moves between the two feedback paths and keeps its value; taken from the
    // path in use, so a repeated "on" keeps it too.
    for (auto* line : { &leftLine, &rightLine })
    {
        // Read before the flag changes, because the flag tells which of the two fields holds the
        // amount.
        const double amount = line->crossfeedOn ? line->crossFeedback : line->feedback;
        line->crossfeedOn = value != 0.0f;
        line->setFeedback (amount);
    }
}

// The argument is unused, since applyTime checks the switch itself. Both times are converted again
// because the same number changes meaning: 0.5 is half a second unsynced and half a beat synced.
void DelayStage::setSync (float)
{
    setTimeLeft (timeLeft.getRamp().current);
    setTimeRight (timeRight.getRamp().current);
}

void DelayStage::tempoChanged (float)
{
    // Set on both lines before setSync moves their delays. The new tempo is read from the unit,
    // not from the argument.
    leftLine.interpolating = true;
    rightLine.interpolating = true;
    setSync (sync.getRamp().current);
}

std::size_t DelayStage::getAudioBufferBytes() const noexcept
{
    const auto wetBytes = static_cast<std::size_t> (wetBuffer.getNumChannels() * wetBuffer.getNumSamples()) * sizeof (float);
    return leftLine.getBufferBytes() + rightLine.getBufferBytes() + wetBytes;
}

} // namespace Dunmoor::Stages
