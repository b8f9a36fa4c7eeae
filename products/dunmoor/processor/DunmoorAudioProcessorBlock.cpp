/*
 * Renders one host block on the audio thread. Pending parameter changes, armed callbacks, host
 * transport and MIDI are settled first for the whole block; then, unless the sleep gate skips it,
 * the block is cut into sub-blocks that run through the sequencer, the voices, the effects and the
 * output amp, in place in the host's buffer. workMidi is shared: the channel filter uses it as
 * scratch before the loop refills it with each sub-block's events. After rendering, the sleep gate
 * is told how quiet the block was, and the effect lines are emptied once it reports lasting
 * silence.
 */
#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include "dunmoor/processor/MidiChannelFilter.h"
#include "dunmoor/processor/ProcessorEngine.h"
#include "dunmoor/processor/SubBlocks.h"

namespace
{
    constexpr double sleepReverbHoldSeconds = 1.0;
}

void DunmoorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // Outputs without a matching input may hold leftovers from the host; the second bound covers a
    // buffer with fewer channels than the layout.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels() && channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    updateParameters (numSamples);
    // These run before the host sync, so where the host reports a different tempo, the host's is
    // applied last and stays.
    effectTailsCallback.runIfPending();
    tempoCallback.runIfPending();
    updateHostSync();
    filterMidiChannel (midi);
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    midiCCManager.processMidiBuffer (midi);
    synthesiser.updateParameters (numSamples);
    patchManager.getAudition().keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    patchManager.getProgramChangeProcessor().processMidi (midi);

    // The terms are evaluated left to right: a block with MIDI never calls take(), so a raised
    // change flag is left for a later block.
    if (sleepGate.shouldSkip (! midi.isEmpty() || parameterChanges.take() || ! isIdle()))
    {
        buffer.clear();
        return;
    }

    // Noted now, because midi is cleared before the sleep bookkeeping needs the answer.
    const auto startsNotes = korvane::SleepGate::startsNotes (midi);

    auto* hostPlayHead = getPlayHead();
    const auto& scopeTap = synthesiser.getScopeTap();
    const auto showModulation = editorIsOpen.load();

    Dunmoor::forEachSubBlock (numSamples, getSubBlockSize(), [&] (int pos, int len)
    {
        // Positions stay relative to the whole block: with a delta of 0, an event at sample 70 is
        // still at 70 in the sub-block starting at 64, so the renderer is given pos as well.
        workMidi.clear();
        workMidi.addEvents (midi, pos, len, 0);

        synthesiser.getSequencerStage().getSequencer().processNextBlock (workMidi, hostPlayHead, len, pos);
        synthesiser.renderNextBlock (buffer, workMidi, pos, len);

        if (scopeTap.getNumChannels() > 0 && scopeTap.getNumSamples() >= pos + len)
            scopeRing.write (scopeTap.getReadPointer (0), pos, len);

        if (showModulation)
            modStreamLinker.process (modStreamRing, len);

        distortionStage.process (pos, len, buffer);
        chorusStage.process (pos, len, buffer);
        delayStage.process (pos, len, buffer);
        reverbStage.process (pos, len, buffer);

        // Judged after the effects but before the output amp, so echoes count as sound and the
        // output level has no say.
        synthesiser.updateSilenceState (buffer, pos, len);

        outputAmp.processQueuedParameters (len);
        outputAmp.process (buffer, pos, len);
    });

    // Added after the amp, so neither the effects nor the output level touch the reference tone.
    referenceTone.process (buffer.getArrayOfWritePointers(), numChannels, 0, numSamples);
    midi.clear();
    noteRenderedForSleep (buffer, numSamples, startsNotes);
}

// Covers only the sources of sound. Ringing delay and reverb tails do not count here; the hold
// time set in noteRenderedForSleep allows for them.
bool DunmoorAudioProcessor::isIdle() noexcept
{
    if (referenceTone.isEnabled() || synthesiser.getSequencerStage().getSequencer().isEnabled())
        return false;

    for (const auto* voice : synthesiser.getVoiceList())
        if (voice->getVoice().isActive())
            return false;

    return true;
}

// A block that started notes does not count as quiet, even if its voices have all ended by the
// time isIdle() looks.
void DunmoorAudioProcessor::noteRenderedForSleep (const juce::AudioBuffer<float>& buffer, int numSamples, bool startedNotes) noexcept
{
    // Quiet must outlast the longest echo gap (a ping-pong passes both lines), and the
    // reverb's tail beyond it.
    const auto echoGap = delayStage.getLeftLine().getCurrentDelay() + delayStage.getRightLine().getCurrentDelay();
    // Lines of 12000 and 18000 samples at 48 kHz give 30000 + 48000 = 78000 samples of hold.
    sleepGate.setHoldSamples (static_cast<std::int64_t> (echoGap + juce::AudioProcessor::getSampleRate() * sleepReverbHoldSeconds));

    // What is silent already is left alone: clearing would only make its pages resident.
    if (sleepGate.noteRendered (! startedNotes && isIdle(), buffer, numSamples))
    {
        delayStage.clearBuffers();

        if (! reverbStage.isSilent())
            reverbStage.reset();
    }
}

// The standalone build keeps the tempo given to setTempo. Without a play head or a position, the
// last tempo and transport state stay in force.
void DunmoorAudioProcessor::updateHostSync()
{
    if (wrapperType == wrapperType_Standalone)
        return;

    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return;

    const auto hostBpm = position->getBpm();
    const auto bpm = hostBpm.hasValue() && *hostBpm > 0.0 ? static_cast<float> (*hostBpm) : 120.0f;

    if (bpm != currentTempo.load())
    {
        // Stored first, because applyTempoToUnits reads the sequencer's tempo from currentTempo,
        // not from its argument.
        currentTempo.store (bpm);
        applyTempoToUnits (bpm);
    }

    const auto playing = position->getIsPlaying();

    // Acts on the change only, so a stopped host cuts the sound once and notes played while it is
    // stopped still ring.
    if (playing != hostIsPlaying)
    {
        hostIsPlaying = playing;

        if (! playing && ! static_cast<bool> (tailOffOnTransportStop.get()))
            cutSoundOnTransportStop();
    }
}

void DunmoorAudioProcessor::cutSoundOnTransportStop()
{
    // Retrigger first, so the voices take their short fade instead of a release. Only this
    // thread renders or starts voices, so no lock is needed around them here.
    for (auto* voice : synthesiser.getVoiceList())
    {
        voice->setRetrigger (true);
        voice->setKeyDown (false);
        voice->stopNote (0.0f, false);
    }

    synthesiser.clearNoteStack();

    // Without emptying these, echoes and reverb would go on after the voices have faded.
    reverbStage.reset();
    delayStage.clearBuffers();
}

void DunmoorAudioProcessor::filterMidiChannel (juce::MidiBuffer& midi)
{
    // workMidi can serve as scratch here because the sub-block loop clears it before each use.
    Dunmoor::MidiChannelFilter::apply (midi, workMidi, static_cast<int> (activeMidiChannel.get()));
}

// Only held keys keep the tails; voices still in their release do not.
void DunmoorAudioProcessor::clearEffectTailsIfIdle()
{
    for (auto* voice : synthesiser.getVoiceList())
        if (voice->isKeyDown())
            return;

    delayStage.requestClear();
    reverbStage.requestReset();
}
