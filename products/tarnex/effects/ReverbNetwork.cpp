/*
 * Renders the wet signal in pieces no longer than the gain and modulation arrays. Each piece is
 * predelayed into the output buffers, and the tanks then work on those buffers in place, fed with
 * a gain and a sweep value per sample. The arrays come from prepare, so process returns without
 * touching its outputs until that has run.
 */
#include "tarnex/effects/ReverbNetwork.h"

#include "core/dsp/ReverbSilence.h"

#include <algorithm>

void KV_ReverbNetwork::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    leftTank.setSampleRate (newSampleRate);
    rightTank.setSampleRate (newSampleRate);
    leftPredelay.setSampleRate (newSampleRate);
    rightPredelay.setSampleRate (newSampleRate);
    lfo.setSampleRate (newSampleRate);
    gains = std::make_unique<float[]> (maximumSamplesPerCall);
    modulation = std::make_unique<float[]> (maximumSamplesPerCall);
}

// The sweep's phase is left as it is; only the delay lines are cleared.
void KV_ReverbNetwork::reset() noexcept
{
    leftTank.reset();
    rightTank.reset();
    leftPredelay.reset();
    rightPredelay.reset();
}

void KV_ReverbNetwork::process (const float* inL, const float* inR, float predelay, float size, float decay,
                                float rate, float depth, float damping, float* outL, float* outR,
                                int numSamples) noexcept
{
    if (gains == nullptr)
        return;

    const int maximumDelay = leftPredelay.getMaximumDelay();
    // Seconds to samples: 0.5 at 48000 Hz gives 24000. The bounds are tested while the value is
    // still a float, as converting one too large for int is undefined.
    const float delay = predelay * sampleRate;
    // Truncated; a value that is not a number gives no predelay.
    const int predelaySamples = delay >= 1.0f ? (delay < static_cast<float> (maximumDelay) ? static_cast<int> (delay)
                                                                                         : maximumDelay)
                                              : 0;

    // The feedback gain rises quickly and flattens towards 0.35: decay 0 gives 0, decay 0.5 gives
    // 0.35 x (1 - 0.125) = 0.30625, and decay 1 gives 0.35.
    const float open = 1.0f - decay;
    const float gain = 0.35f * (1.0f - open * open * open);
    // The right channel runs only if both its pointers are given; with one missing, the call is
    // mono.
    const bool stereo = inR != nullptr && outR != nullptr;

    for (int done = 0; done < numSamples; done += maximumSamplesPerCall)
    {
        const int n = std::min (maximumSamplesPerCall, numSamples - done);
        processPiece (inL + done, stereo ? inR + done : nullptr, predelaySamples, gain, rate, depth, size, damping,
                      outL + done, stereo ? outR + done : nullptr, n);
    }
}

void KV_ReverbNetwork::processPiece (const float* inL, const float* inR, int predelaySamples, float gain,
                                     float rate, float depth, float size, float damping, float* outL,
                                     float* outR, int numSamples) noexcept
{
    if (korvane::dsp::skipExactSilence (inL, inR, leftPredelay, leftTank, rightPredelay, rightTank, outL, outR,
                                        numSamples))
    {
        // Same arguments as on the full path, so the sweep's phase moves on equally whether or not
        // a piece was skipped.
        lfo.process (rate, depth * 0.001f, modulation.get(), numSamples);   // the sweep runs free
        return;
    }

    leftPredelay.process (inL, outL, numSamples, predelaySamples);

    if (outR != nullptr)
        rightPredelay.process (inR, outR, numSamples, predelaySamples);

    std::fill (gains.get(), gains.get() + numSamples, gain);
    lfo.process (rate, depth * 0.001f, modulation.get(), numSamples);

    // The two sides take opposite offsets, so their line lengths differ and the channels do not
    // ring alike.
    if (outR != nullptr)
        KV_ReverbTank::process (leftTank, rightTank, outL, outR, size, gains.get(), modulation.get(), damping,
                                -channelOffsetSeconds, channelOffsetSeconds, numSamples);
    else
        leftTank.process (outL, size, gains.get(), modulation.get(), damping, -channelOffsetSeconds, numSamples);
}
