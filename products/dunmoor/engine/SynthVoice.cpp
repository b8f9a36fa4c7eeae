/*
 * Adapts JUCE's voice calls to the inner voice, which does the sound generation. A note start
 * wakes the voice, sets its note and, when retriggering, restarts it; rendering then goes chunk by
 * chunk through two shared scratch blocks that finishChunk() mixes into the output. JUCE's idea of
 * a playing note is kept apart from the inner voice's activity: the note can be given up while the
 * voice still fades, and is given up at the latest when a finished chunk finds the voice idle.
 */
#include "dunmoor/engine/SynthVoice.h"

#include <algorithm>

SynthVoice::SynthVoice (Dunmoor::ScratchMemory& scratch, juce::AudioProcessorValueTreeState& state,
                        korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::ohm::mppi::TimeUnit* lfoTimeUnit,
                        korvane::MacroManager& macros, Dunmoor::DSP::Wavetables& tables,
                        Dunmoor::Xmod::ModStreamLinker& linker, int voiceIndex)
    : voice (scratch, state, xmodTimeUnit, lfoTimeUnit, macros, tables, linker, voiceIndex)
{
    voice.setOwner (this);
}

SynthVoice::~SynthVoice() = default;

void SynthVoice::setNoteStack (korvane::NoteStack* stack)
{
    noteStack = stack;
    voice.setNoteStack (stack);
}

void SynthVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    // A note number from outside the MIDI range is held at its nearest edge, never wrapped.
    const auto note = juce::jlimit (0, 127, midiNoteNumber);
    // Taken before the calls below can change the voice's activity; both the reset and the panning
    // slew depend on it.
    const bool idle = ! voice.isActive();

    // Everything below reads and resets the voice's settings and phases.
    voice.wake();

    voice.setNote (note);

    // Without retrigger, as in legato, only the note and pitch change. A retriggered voice that is
    // still sounding skips the reset, so its oscillators are not restarted in mid-signal.
    if (voice.isRetriggering())
    {
        if (idle)
        {
            voice.reset();
            voice.snapParameters();
            voice.updatePitch();
            voice.getOscillatorStage().resetOscillators();
            voice.setRetrigger (false);
        }

        voice.startNote (note, velocity);
    }

    voice.getPanningStage().startSlew (idle);
    voice.updatePitch();

    // Autoglide: only a key played while another is held glides.
    if (voice.isAutoglide() && noteStack != nullptr && noteStack->size() == 1)
    {
        // The synthesiser puts a key on the stack before starting it, so a size of 1 means no
        // other key is held. The three oscillators then jump straight to their target pitch.
        for (int i = 0; i < 3; ++i)
        {
            auto& osc = voice.getOscillatorStage().getOscillator (i);
            osc.currentPitch = osc.glideTarget;
            osc.glideStep = 0.0f;
        }
    }
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    // A fade set on a sleeping voice must meet the voice as an awake one would.
    voice.wake();

    const bool holdsForLegato = voice.hasLegatoRelease() && noteStack != nullptr && noteStack->size() >= 2
                                && ! voice.isRetriggering();

    if (! holdsForLegato)
        voice.releaseNote();

    // A hard stop frees the JUCE note at once, while a retriggering voice has both envelopes moved
    // to their fade state.
    if (! allowTailOff)
    {
        if (voice.isRetriggering())
        {
            auto& envelopes = voice.getEnvelopeStage();
            envelopes.getEnvelope1().state = Dunmoor::DSP::Envelope1::fadeState;
            envelopes.getEnvelope2().state = Dunmoor::DSP::Envelope2::fadeState;
        }

        releaseJuceNote();
    }
}

void SynthVoice::releaseJuceNote()
{
    clearCurrentNote();
}

void SynthVoice::pitchWheelMoved (int newPitchWheelValue)
{
    voice.getModulationStage().pitchWheelMoved (newPitchWheelValue);
}

void SynthVoice::controllerMoved (int controllerNumber, int newControllerValue)
{
    if (controllerNumber == 1)
        voice.setControlWheel (static_cast<float> (newControllerValue));
}

void SynthVoice::aftertouchChanged (int newAftertouchValue)
{
    voice.setAftertouch (static_cast<float> (newAftertouchValue));
}

void SynthVoice::channelPressureChanged (int newChannelPressureValue)
{
    voice.setAftertouch (static_cast<float> (newChannelPressureValue));
}

void SynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
    voice.setSampleRate (static_cast<float> (newRate));
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const auto numChannels = output.getNumChannels();

    if (numChannels <= 0 || startSample < 0 || numSamples <= 0
        || startSample + numSamples > output.getNumSamples())
        return;

    // The output blocks hold 4096 samples: longer ranges are rendered in pieces.
    const auto buffers = chunkBuffers();

    for (int done = 0; done < numSamples;)
    {
        // A range of 10000 samples is rendered as 4096, 4096 and 1808.
        const auto chunk = std::min (numSamples - done, bufferSize);
        const auto position = startSample + done;
        // Read before process(), since the voice may fall asleep or wake within the chunk; in
        // either case its buffers still have to be added.
        const bool wasAsleep = voice.isAsleep();
        voice.process (output, chunk, buffers.left, buffers.right);
        done += chunk;

        // A sleeping voice writes nothing: its buffers hold nothing of this range.
        if (wasAsleep && voice.isAsleep())
            continue;

        finishChunk (output, position, chunk, buffers);
    }
}

SynthVoice::ChunkBuffers SynthVoice::chunkBuffers() noexcept
{
    auto& scratch = voice.getScratch();
    return { scratch.block (Dunmoor::ScratchMemory::voiceLeftBlock), scratch.block (Dunmoor::ScratchMemory::voiceRightBlock) };
}

void SynthVoice::finishChunk (juce::AudioBuffer<float>& output, int position, int chunk, ChunkBuffers buffers) noexcept
{
    const auto* left = buffers.left;
    const auto* right = buffers.right;

    // An idle voice gives up its note here, yet the chunk in which it ended is still added below.
    if (! voice.isActive())
    {
        releaseJuceNote();
        voice.getLFOStage().setDisplayValue (-1.0f);
    }

    if (output.getNumChannels() == 2)
    {
        auto* out0 = output.getWritePointer (0, position);
        auto* out1 = output.getWritePointer (1, position);

        for (int i = 0; i < chunk; ++i)
        {
            out0[i] += left[i];
            out1[i] += right[i];
        }
    }
    else
    {
        auto* out0 = output.getWritePointer (0, position);

        // Mono gets the plain sum of both sides without scaling; with more than two channels the
        // others stay untouched.
        for (int i = 0; i < chunk; ++i)
            out0[i] += left[i] + right[i];
    }
}
