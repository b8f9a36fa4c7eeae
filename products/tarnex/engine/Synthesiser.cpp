/*
 * Turns MIDI, sequencer notes and parameter changes into calls on the synth voices and mixes what
 * they render. Each renderVoices call runs updateParameters first, so queued parameters, a
 * released hold and the vibrato take effect before the voices sound. With the keyboard hold off,
 * notes go on to the base class; with it on, handleKeyboardHoldEvent takes them and keeps voices
 * sounding after their keys go up. The hold value and the mod wheel hand over their changes
 * through atomics that updateParameters reads.
 */
#include "tarnex/engine/Synthesiser.h"

#include "tarnex/parameters/Constants.h"

#include <cmath>

namespace Tarnex
{

namespace
{
namespace ID = Tarnex::ParameterIDs;
} // namespace

Synthesiser::Synthesiser (juce::AudioProcessorValueTreeState& state, korvane::Value<int>& hold, float rate,
                          korvane::ohm::mppi::TimeUnit& unit, SequencerKeys* keys)
    : KV_Synthesiser_Base (&state, keys),
      Tarnex_XModdedProcessor (&state, rate, unit),
      detuneAmount (&unit, 1, 1, korvane::additiveModulation),
      keyboardHold (hold)
{
    // This rate serves until setSampleRate passes on another one, and the one-second period until
    // applyPpcRate derives it from the tempo.
    ppcLfo.setSampleRate (44100.0f);
    ppcLfo.setType (korvane::ohm::dsp::Lfo::kindForShape (korvane::ohm::dsp::Lfo::sine).kind);
    ppcLfo.setPeriod (1.0f);
    ppcLfo.setHoldFraction (0.0f);
    ppcLfo.setSmoothing (0.0f);
    ppcLfo.setPhase (0.0);

    initialiseParameter (ppcLfoRate, [this] (float v) { applyPpcRate (v); }, ID::PPCLfoRate);
    initialiseParameter (keyboardModeParam, [this] (float v) { setKeyboardMode (static_cast<int> (v)); }, ID::KeyboardMode);
    initialiseParameter (polyphonyParam, [this] (float v)
    {
        voiceCount = juce::jlimit (1, maximumVoices, static_cast<int> (v));
    }, ID::Polyphony);
    initialiseParameter (vintageParam, [this] (float v)
    {
        for (int i = 0; i < numSynthVoices; ++i)
            getSynthVoice (i)->getEngine().setVintage (v);
    }, ID::Vintage);
    initialiseParameter (unisonParam, [this] (float v) { setUnison (v != 0.0f); }, ID::Unison);
    initialiseXModParameter (detuneAmount, [this] (float v) { setDetune (v); }, ID::DetuneAmount);
    initialiseParameter (seqArpModeParam, [this] (float)
    {
        // The keys go along with their voices; otherwise the next mono or legato press under the
        // hold would find an old note in the stack and release it again.
        releaseAllVoices();
        noteStack.clear();
    }, ID::SeqArpMode);
    initialiseParameter (recordParam, [this] (float) { releaseAllVoices(); }, ID::Record);

    // Gives tempoChanged a rate to work with even before the parameter's first change.
    ppcRateBeats = ppcLfoRate.getTarget();
    voiceCount = juce::jlimit (1, maximumVoices, static_cast<int> (polyphonyParam.getTarget()));

    keyboardHold.addListener (this);
    // The synthesiser is the first entry, so its own modulation hears each note before the
    // processors added later. The list does not own its entries, which must stay valid while notes
    // arrive; up to 16 fit without reallocating.
    noteTriggered.reserve (16);
    noteTriggered.push_back (this);
}

Synthesiser::~Synthesiser()
{
    keyboardHold.removeListener (this);
}

void Synthesiser::valueChanged (korvane::Value<int>&)
{
    // Message thread: the next block applies it.
    holdChanged.store (true);
}

void Synthesiser::applyPpcRate (float beats) noexcept
{
    // The length in beats is kept so that tempoChanged can derive the period again: 1 beat at a
    // tempo of 120 gives 0.5 seconds.
    ppcRateBeats = beats;
    ppcLfo.setPeriod (static_cast<float> (beats * 60.0 / getTimeUnit().getTempo()));
}

void Synthesiser::tempoChanged (float)
{
    applyPpcRate (ppcRateBeats);
}

void Synthesiser::setSampleRate (float rate)
{
    Tarnex_XModdedProcessor::setSampleRate (rate);
    ppcLfo.setSampleRate (rate);
    setCurrentPlaybackSampleRate (rate);

    for (int i = 0; i < numSynthVoices; ++i)
        getSynthVoice (i)->getEngine().setSampleRate (rate);
}

void Synthesiser::setKeyboardMode (int mode)
{
    // Read before the base class takes the new mode, for the comparison further down.
    const int previous = keyboardMode;

    if (mode == QuorrelVoice::poly && unison)
    {
        // Poly and unison exclude each other. The flag is cleared at once, so the rest of the
        // switch does not depend on when the host's parameter change comes back.
        unison = false;

        if (auto* unisonHost = KV_Synthesiser_Base::valueTreeState->getParameter (ID::Unison))
            unisonHost->setValueNotifyingHost (0.0f);
    }

    KV_Synthesiser_Base::setKeyboardMode (mode);

    for (int i = 0; i < numSynthVoices; ++i)
    {
        auto* voice = getSynthVoice (i);
        voice->setKeyboardMode (mode);
        voice->getEngine().setModeFlags (mode == QuorrelVoice::poly, mode == QuorrelVoice::legato);
    }

    if (mode == previous)
        return;

    // Entering poly presses the current note again on each voice's engine. Entering another mode
    // resets all voices but the last started one, which carries the sound on.
    for (int i = 0; i < numSynthVoices; ++i)
    {
        auto* voice = getSynthVoice (i);

        if (mode == QuorrelVoice::poly)
            voice->getEngine().repressCurrentNote();
        else if (voice != lastStartedVoice)
            voice->getEngine().reset();
    }
}

// Spreads the counted voices evenly from minus half the amount to plus half: 0.5 over five voices
// gives -0.25, -0.125, 0, 0.125 and 0.25. With one voice the division by zero yields NaN, which
// becomes 0, so a single voice stays in tune. Voices beyond the count keep their earlier offset.
void Synthesiser::setDetune (float amount) noexcept
{
    detuneHalfSpread = amount / 2.0f;
    const int counted = juce::jmin (voiceCount, numSynthVoices);

    for (int i = 0; i < counted; ++i)
    {
        float offset = static_cast<float> (i) * (2.0f * detuneHalfSpread / static_cast<float> (counted - 1)) - detuneHalfSpread;

        if (! std::isfinite (offset))
            offset = 0.0f;

        getSynthVoice (i)->getEngine().setDetune (offset);
    }
}

void Synthesiser::setModWheel (float value) noexcept
{
    // At amount 0 updateParameters skips the vibrato, so this flag asks for one last pass that
    // writes offset 0. Without it the voices would stay at their last bent pitch.
    if (value == 0.0f)
        modWheelZeroed.store (true);

    ppcAmount.store (value / 127.0f);
}

void Synthesiser::applyPitchLfo (float amount, int numSamples) noexcept
{
    ppcLfo.process (numSamples);
    // Fixed point with 65536 as one: an LFO value of 0.5 at amount 0.5 gives 16384. Every voice
    // gets the same offset.
    const int offset = static_cast<int> (std::lround (ppcLfo.getValue() * amount * 65536.0f));

    for (int i = 0; i < numSynthVoices; ++i)
        getSynthVoice (i)->getEngine().setPpcOffset (offset);
}

void Synthesiser::updateParameters (int numSamples)
{
    processQueuedParameters (numSamples);

    // The exchange comes first in the condition, so switching the hold on also consumes the flag.
    // Switching it off releases just the voices whose key is already up; keys still pressed go on
    // sounding.
    if (holdChanged.exchange (false) && keyboardHold.get() == 0)
    {
        for (int i = 0; i < numSynthVoices; ++i)
            if (! getSynthVoice (i)->isKeyDown())
                getSynthVoice (i)->getEngine().releaseVoice();

        if (sequencer != nullptr)
            sequencer->resetPosition();
    }

    if (const float amount = ppcAmount.load(); amount != 0.0f)
        applyPitchLfo (amount, numSamples);

    if (modWheelZeroed.exchange (false))
        applyPitchLfo (0.0f, numSamples);
}

void Synthesiser::renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    updateParameters (numSamples);
    Tarnex::Gains::DeferredZeroAdds zeros;
    // Adding +0 changes a sample only if it is -0, so silent voices matter only to a buffer that
    // may hold negative zeros.
    zeros.mayHoldNegativeZeros = ! (buffer.hasBeenCleared() || outputHoldsPositiveZeros);

    for (int i = 0; i < numSynthVoices; ++i)
        getSynthVoice (i)->renderNextBlock (buffer, startSample, numSamples, zeros);

    // Entries come only from stereo sums, so channel 1 exists here. Their positions count from
    // startSample, hence the shifted pointers.
    if (! zeros.isEmpty())
        zeros.apply (buffer.getWritePointer (0, startSample), buffer.getWritePointer (1, startSample));
}

void Synthesiser::renderNextBlockOverPositiveZeros (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                                    int startSample, int numSamples)
{
    // Every piece the block is cut into still holds the caller's +0s when its voices start.
    outputHoldsPositiveZeros = true;
    renderNextBlock (buffer, midi, startSample, numSamples);
    outputHoldsPositiveZeros = false;
}

void Synthesiser::handleMidiEvent (const juce::MidiMessage& message)
{
    const bool isNote = message.isNoteOn() || message.isNoteOff();

    if (keyboardHold.get() != 0 && isNote)
    {
        // The base class never sees these notes, so it cannot stop a held voice on a note-off.
        handleKeyboardHoldEvent (message);
        return;
    }

    // JUCE counts a note-on with velocity 0 as a note-off, so it takes the second branch. The
    // processors get twice the 0..1 velocity.
    if (message.isNoteOn())
    {
        for (auto* processor : noteTriggered)
            processor->startNote (message.getNoteNumber(), 2.0f * message.getFloatVelocity());
    }
    else if (message.isNoteOff())
    {
        for (auto* processor : noteTriggered)
            processor->releaseNote();
    }
    else if (message.isControllerOfType (allNotesOff))
    {
        for (auto* processor : noteTriggered)
            processor->releaseNote();

        for (int i = 0; i < numSynthVoices; ++i)
        {
            auto* voice = getSynthVoice (i);

            if (voice->isPlayingChannel (message.getChannel()))
            {
                // stopNote learns which key went up from the released note, so that has to be set
                // before stopVoice.
                voice->setKeyDown (false);
                voice->setReleasedNote (voice->getCurrentlyPlayingNote());
                stopVoice (voice, 1.0f, true);
            }
        }

        noteStack.clear();
    }

    KV_Synthesiser_Base::handleMidiEvent (message);

    if (message.isPitchWheel())
    {
        // The stored wheel positions stay centred: voices hear the wheel only through this.
        for (int i = 0; i < numSynthVoices; ++i)
            if (getSynthVoice (i)->isPlayingChannel (message.getChannel()))
                getSynthVoice (i)->pitchWheelMoved (message.getPitchWheelValue());
    }
    else if (message.isController())
    {
        handleController (message.getChannel(), message.getControllerNumber(), message.getControllerValue());
    }
}

void Synthesiser::handleController (int channel, int number, int value)
{
    if (controllerHandler != nullptr && ! controllerHandler->isLearning())
        controllerHandler->handleControllerMessage (channel, number, value);
}

void Synthesiser::handleKeyboardHoldEvent (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();
    const int note = message.getNoteNumber();
    const float v = message.getFloatVelocity();

    if (message.isNoteOn())
    {
        // One note sounds at a time here, so the newest held note is released before the next one
        // starts; its own key may still be down.
        if (! noteStack.isEmpty() && (keyboardMode == QuorrelVoice::mono || keyboardMode == QuorrelVoice::legato))
        {
            for (auto* processor : noteTriggered)
                processor->releaseNote();

            const auto newest = noteStack.newest();
            releaseMonoNote (newest.channel, newest.note, unison);
        }
        else if (keyboardMode == QuorrelVoice::poly)
        {
            // A key whose note still sounds restarts the same voice instead of adding a second
            // one. This path returns early and leaves noteStack and the processors as they are.
            for (int i = 0; i < numSynthVoices; ++i)
            {
                auto* voice = getSynthVoice (i);

                if (voice->getCurrentlyPlayingNote() == note && voice->isVoiceActive())
                {
                    voice->getEngine().setTakenOver();
                    voice->getEngine().setLegatoNote (false);
                    startVoice (voice, voice->getCurrentlyPlayingSound().get(), channel, note, 2.0f * v);
                    voice->setKeyDown (true);
                    return;
                }
            }
        }

        for (auto* processor : noteTriggered)
            processor->startNote (note, 2.0f * v);

        // Added before the size is tested, so a size of 1 means no other key is in the stack. In
        // legato, pressing 60 and then 64 passes true for 60 and false for 64; the other modes
        // that get here pass true each time.
        noteStack.add ({ channel, note, message.getVelocity() });

        if (keyboardMode == QuorrelVoice::duo)
            startDuoNote (channel, note, v);
        else
            startMonoNote (channel, note, v, keyboardMode != QuorrelVoice::legato || noteStack.size() == 1);

        return;
    }

    // Held: the key goes up on the voice's keyboard, the voice keeps sounding.
    for (int i = 0; i < numSynthVoices; ++i)
    {
        auto* voice = getSynthVoice (i);

        if (voice->getEngine().holdsKey (note))
        {
            // Marking the key as up is what lets updateParameters release this voice once the hold
            // goes off.
            voice->setReleasedNote (note);
            voice->getEngine().getKeyboard().noteOff (note);
            voice->setKeyDown (false);
            break;
        }
    }

    // Also runs when no voice holds the key, so a released key cannot linger in the stack.
    noteStack.remove (note);
}

void Synthesiser::releaseAllVoices() noexcept
{
    // The note stack is left alone; a caller that also wants the keys forgotten clears it, as the
    // sequencer mode change does.
    for (int i = 0; i < numSynthVoices; ++i)
        getSynthVoice (i)->getEngine().releaseVoice();

    for (auto* processor : noteTriggered)
        processor->releaseNote();
}

void Synthesiser::resetVoices() noexcept
{
    for (int i = 0; i < numSynthVoices; ++i)
        getSynthVoice (i)->getEngine().reset();
}

void Synthesiser::noteOnFromSequencer (int channel, int note, float velocity)
{
    for (auto* processor : noteTriggered)
        processor->startNote (note, 2.0f * velocity);

    // Calls triggerNote directly rather than through handleMidiEvent, so the keyboard hold test
    // there does not apply to sequencer notes.
    triggerNote (channel, note, velocity);
}

void Synthesiser::noteOffFromSequencer (int channel, int note)
{
    for (auto* processor : noteTriggered)
        processor->releaseNote();

    releaseNote (channel, note);
}

// A voice that sounds only through the hold or its release tail does not count.
bool Synthesiser::anyKeyDown() const noexcept
{
    for (int i = 0; i < numSynthVoices; ++i)
        if (getSynthVoice (i)->isKeyDown())
            return true;

    return false;
}

} // namespace Tarnex
