/*
 * Turns a mono or stereo input into a wet-only reverb signal. process converts the settings into a
 * predelay in samples and a tank gain, then splits the call into pieces that fit the scratch
 * arrays. Each piece passes through the predelay into the output buffer, where the tanks work on
 * it in place, swept by the modulation signal. setSampleRate must come first, since it allocates
 * the scratch arrays.
 */
#include "dunmoor/effects/Reverb.h"

#include "core/dsp/ReverbSilence.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
    // Passed negated to the left tank and unchanged to the right, so the two sides differ.
    constexpr float channelOffsetSeconds = 0.0005f;
}

Reverb::Reverb() = default;

void Reverb::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    leftTank.setSampleRate (newSampleRate);
    rightTank.setSampleRate (newSampleRate);
    leftPredelay.setSampleRate (newSampleRate);
    rightPredelay.setSampleRate (newSampleRate);
    modulation.setSampleRate (newSampleRate);
    gainScratch = std::make_unique<float[]> (scratchCapacity);
    modulationScratch = std::make_unique<float[]> (scratchCapacity);
}

// The modulation is left out, so its sweep carries on across a reset.
void Reverb::reset() noexcept
{
    leftTank.reset();
    rightTank.reset();
    leftPredelay.reset();
    rightPredelay.reset();
}

void Reverb::process (const float* inL, const float* inR, float predelaySeconds, float size, float decay,
                      float modFrequency, float modDepth, float damping, float* outL, float* outR,
                      int numSamples) noexcept
{
    // Before the first setSampleRate the outputs are left unwritten.
    if (gainScratch == nullptr)
        return;

    const int maximumDelay = leftPredelay.getMaximumDelay();
    const float delaySamples = predelaySeconds * sampleRate;
    // Truncates to whole samples within the line's length: 0.02 s at 48000 Hz gives 960. A NaN
    // fails the first comparison and ends up as 0.
    const int predelaySamples = delaySamples >= 1.0f ? (delaySamples < static_cast<float> (maximumDelay)
                                                            ? static_cast<int> (delaySamples) : maximumDelay)
                                                     : 0;   // also for a value that is not a number

    // The gain rises steeply at first and flattens towards 0.35: decay 0 gives 0, 0.5 gives 0.875
    // * 0.35 = 0.306, and 1 gives 0.35.
    const float openness = 1.0f - decay;
    const float gain = (1.0f - openness * openness * openness) * 0.35f;

    // If either right-hand pointer is missing the call is mono and outR is not written.
    const bool stereo = inR != nullptr && outR != nullptr;

    for (int done = 0; done < numSamples; done += scratchCapacity)
    {
        const int n = std::min (scratchCapacity, numSamples - done);
        processPiece (inL + done, stereo ? inR + done : nullptr, predelaySamples, gain, modFrequency, modDepth,
                      size, damping, outL + done, stereo ? outR + done : nullptr, n);
    }
}

void Reverb::processPiece (const float* inL, const float* inR, int predelaySamples, float gain,
                           float modFrequency, float modDepth, float size, float damping,
                           float* outL, float* outR, int numSamples) noexcept
{
    float* const gains = gainScratch.get();
    float* const mod = modulationScratch.get();
    const bool stereo = outR != nullptr;

    if (korvane::dsp::skipExactSilence (inL, inR, leftPredelay, leftTank, rightPredelay, rightTank, outL, outR,
                                        numSamples))
    {
        // The values written to mod are not used for this piece; the call only moves the sweep on
        // by numSamples.
        modulation.process (modFrequency, mod, numSamples);   // the sweep runs free
        return;
    }

    leftPredelay.process (inL, outL, numSamples, predelaySamples);

    if (stereo)
        rightPredelay.process (inR, outR, numSamples, predelaySamples);

    // The tanks take a gain per sample, so the constant is spread over the piece.
    std::fill (gains, gains + numSamples, gain);

    modulation.process (modFrequency, mod, numSamples);
    // Depth counts in milliseconds: 2 swings the delay by up to 0.002 s for a sweep of unit
    // height.
    const float swingSeconds = modDepth * 0.001f;

    for (int i = 0; i < numSamples; ++i)
        mod[i] *= swingSeconds;

    if (stereo)
        ReverbTank::process (leftTank, rightTank, outL, outR, size, gains, mod, damping, -channelOffsetSeconds,
                             channelOffsetSeconds, numSamples);
    else
        leftTank.process (outL, size, gains, mod, damping, -channelOffsetSeconds, numSamples);
}

} // namespace Dunmoor::DSP
