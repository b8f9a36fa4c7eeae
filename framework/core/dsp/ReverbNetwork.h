#pragma once

#include "core/dsp/PredelayLine.h"
#include "core/dsp/ReverbSilence.h"
#include "core/dsp/ReverbTank.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace korvane::dsp
{

/** The stereo reverb network both products' reverbs run: per channel a whole-sample predelay
    of up to 1 s feeding a tank of eight modulated lines; one sine (`Sweep`, a TableLfo with
    the product's own table and index rule) sweeps both tanks, whose line lengths are offset
    by -0.5 ms (left) and +0.5 ms (right) so that the channels differ.

    prepare allocates and runs with audio stopped; process and reset run on the audio thread
    and allocate nothing. Any length is rendered, in pieces of the work arrays' capacity. A
    network fed +0 with nothing left ringing only moves its lines and sweep on, which is
    exactly what running them would do.
*/
template <typename Sweep>
class ReverbNetwork
{
public:
    static constexpr int capacity = 16384;
    static constexpr float channelOffsetSeconds = 0.0005f;

    /** Sizes every line and work array for the rate and clears the network. */
    void prepare (float newSampleRate)
    {
        sampleRate = newSampleRate;
        leftTank.setSampleRate (newSampleRate);
        rightTank.setSampleRate (newSampleRate);
        leftPredelay.setSampleRate (newSampleRate);
        rightPredelay.setSampleRate (newSampleRate);
        sweep.setSampleRate (newSampleRate);
        gains = std::make_unique<float[]> (capacity);
        modulation = std::make_unique<float[]> (capacity);
    }

    /** True when every line and damping state holds +0, so a reset would change nothing. */
    bool isSilent() const noexcept
    {
        return leftTank.isSilent() && rightTank.isSilent() && leftPredelay.isSilent() && rightPredelay.isSilent();
    }

    /** Silences lines and damping states; the sweep keeps its phase. */
    void reset() noexcept
    {
        leftTank.reset();
        rightTank.reset();
        leftPredelay.reset();
        rightPredelay.reset();
    }

    /** The wet signal of inL (and inR) into outL (and outR); the right path runs only when
        inR and outR are both given. predelay in seconds, depth in milliseconds, rate in Hz.
        Does nothing before prepare. */
    void process (const float* inL, const float* inR, float predelay, float size, float decay, float rate,
                  float depth, float damping, float* outL, float* outR, int numSamples) noexcept
    {
        if (gains == nullptr)
            return;

        const int maximumDelay = leftPredelay.getMaximumDelay();
        const float delay = predelay * sampleRate;
        // Truncated; a value that is not a number gives no predelay.
        const int predelaySamples = delay >= 1.0f ? (delay < static_cast<float> (maximumDelay) ? static_cast<int> (delay)
                                                                                             : maximumDelay)
                                                  : 0;

        const float open = 1.0f - decay;
        const float gain = 0.35f * (1.0f - open * open * open);
        const bool stereo = inR != nullptr && outR != nullptr;

        for (int done = 0; done < numSamples; done += capacity)
        {
            const int n = std::min (capacity, numSamples - done);
            processPiece (inL + done, stereo ? inR + done : nullptr, predelaySamples, gain, rate, depth * 0.001f,
                          size, damping, outL + done, stereo ? outR + done : nullptr, n);
        }
    }

    const ReverbTank& getLeftTank() const noexcept  { return leftTank; }
    const ReverbTank& getRightTank() const noexcept { return rightTank; }
    const Sweep& getSweep() const noexcept          { return sweep; }

    /** Bytes of the lines and the work arrays (memory accounting). */
    std::size_t getBufferBytes() const noexcept
    {
        const auto workBytes = static_cast<std::size_t> (capacity) * sizeof (float);

        return leftTank.getBufferBytes() + rightTank.getBufferBytes()
             + leftPredelay.getBufferBytes() + rightPredelay.getBufferBytes()
             + (gains != nullptr ? workBytes : 0) + (modulation != nullptr ? workBytes : 0);
    }

private:
    void processPiece (const float* inL, const float* inR, int predelaySamples, float gain, float rate,
                       float swingSeconds, float size, float damping, float* outL, float* outR,
                       int numSamples) noexcept
    {
        float* const mod = modulation.get();

        if (skipExactSilence (inL, inR, leftPredelay, leftTank, rightPredelay, rightTank, outL, outR, numSamples))
        {
            sweep.process (rate, swingSeconds, mod, numSamples);   // the sweep runs free
            return;
        }

        leftPredelay.process (inL, outL, numSamples, predelaySamples);

        if (outR != nullptr)
            rightPredelay.process (inR, outR, numSamples, predelaySamples);

        std::fill (gains.get(), gains.get() + numSamples, gain);
        sweep.process (rate, swingSeconds, mod, numSamples);

        if (outR != nullptr)
            ReverbTank::process (leftTank, rightTank, outL, outR, size, gains.get(), mod, damping,
                                 -channelOffsetSeconds, channelOffsetSeconds, numSamples);
        else
            leftTank.process (outL, size, gains.get(), mod, damping, -channelOffsetSeconds, numSamples);
    }

    ReverbTank leftTank, rightTank;
    PredelayLine leftPredelay, rightPredelay;
    Sweep sweep;
    float sampleRate = 44100.0f;
    std::unique_ptr<float[]> gains;
    std::unique_ptr<float[]> modulation;
};

} // namespace korvane::dsp
