#include "tarnex/engine/SynthVoice.h"

#include <utility>

namespace Tarnex
{

SynthVoice::SynthVoice (int index, float* scratch, juce::AudioProcessorValueTreeState& state,
                        std::shared_ptr<juce::ValueTree> settings, float rate, korvane::ohm::mppi::TimeUnit& unit,
                        korvane::ohm::mppi::TimeUnit& lfoUnit, SynthVoice* const& lastStartedVoice)
    : voice (index, scratch, state, std::move (settings), rate, unit, lfoUnit, lastStartedVoice)
{
    voice.setOwner (this);
    setCurrentPlaybackSampleRate (44100.0);
}

void SynthVoice::stopNote (float, bool)
{
    // JUCE also stops a voice before restarting it; no key went up then.
    if (releasedNote < 0)
        return;

    const int note = std::exchange (releasedNote, -1);
    const bool sharesKeys = keyboardMode == QuorrelVoice::legato || keyboardMode == QuorrelVoice::duo;

    if (sharesKeys && isKeyDown())
        voice.getKeyboard().noteOff (note);
    else
        voice.releaseKey (note);
}

void SynthVoice::setKeyboardMode (int mode) noexcept
{
    keyboardMode = mode;
    voice.setKeyboardMode (mode);
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    Tarnex::Gains::DeferredZeroAdds zeros;
    zeros.mayHoldNegativeZeros = ! output.hasBeenCleared();
    renderNextBlock (output, startSample, numSamples, zeros);

    if (! zeros.isEmpty())
        zeros.apply (output.getWritePointer (0, startSample), output.getWritePointer (1, startSample));
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples,
                                  Tarnex::Gains::DeferredZeroAdds& zeros)
{
    const int channels = output.getNumChannels();

    // Stereo output takes the voice's samples straight from its scratch buffers.
    if (channels == 2)
    {
        if (numSamples <= 0)
            return;

        const bool cleared = output.hasBeenCleared();
        float* const l = output.getWritePointer (0, startSample);
        float* const r = output.getWritePointer (1, startSample);

        if (! cleared)
        {
            voice.renderVoiceAdding (numSamples, l, r, zeros);
            return;
        }

        // The samples addFrom gives from buffers of the voice's own: it copies the first piece
        // of the left channel into the cleared buffer (keeping a negative zero) and adds the
        // rest to its +0s. Offsets alone leave no negative zero to turn.
        if (voice.renderVoiceOverZeros (numSamples, l, r))
            return;

        zeros.mayHoldNegativeZeros = true;

        for (int done = 0; done < numSamples; done += QuorrelVoice::bufferSize)
        {
            const int n = juce::jmin (QuorrelVoice::bufferSize, numSamples - done);

            if (done > 0)
                Tarnex::Gains::addPositiveZero (l + done, n);

            Tarnex::Gains::addPositiveZero (r + done, n);
        }

        return;
    }

    for (int done = 0; done < numSamples; done += QuorrelVoice::bufferSize)
    {
        const int n = juce::jmin (QuorrelVoice::bufferSize, numSamples - done);
        voice.renderVoice (n, left.data(), right.data());

        if (channels > 0)
        {
            output.addFrom (0, startSample + done, left.data(), n);
            output.addFrom (0, startSample + done, right.data(), n);
        }
    }
}

} // namespace Tarnex
