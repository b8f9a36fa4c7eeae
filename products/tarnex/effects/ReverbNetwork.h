#pragma once

#include "core/dsp/PredelayLine.h"
#include "core/dsp/ReverbTank.h"
#include "tarnex/effects/ReverbLfo.h"

#include <memory>

/** The reverb's lines are the framework's: a whole-sample predelay of up to 1 s and a tank
    of eight modulated 1 s lines mixed through a sign matrix, only the first damped and heard. */
using KV_ReverbPredelay = korvane::dsp::PredelayLine;
using KV_ReverbTank = korvane::dsp::ReverbTank;

/** The stereo reverb: per channel a predelay feeding a tank; one sine sweeps both tanks, whose
    line lengths are offset by -0.5 ms (left) and +0.5 ms (right).

    prepare allocates and runs with audio stopped; process and reset run on the audio thread
    and allocate nothing. Any length is rendered, in pieces of the work arrays' capacity. A
    network fed +0 with nothing left ringing only moves its lines and sweep on, which is
    exactly what running them would do.
*/
class KV_ReverbNetwork
{
public:
    static constexpr int maximumSamplesPerCall = 16384;
    static constexpr float channelOffsetSeconds = 0.0005f;

    /** Sizes every line for the rate and clears the network. */
    void prepare (float sampleRate);

    /** Silences lines and damping states; the sweep keeps its phase. */
    void reset() noexcept;

    /** The wet signal of inL (and inR) into outL (and outR); the right path runs only when
        inR and outR are both given. predelay in seconds, depth in milliseconds, rate in Hz. */
    void process (const float* inL, const float* inR, float predelay, float size, float decay, float rate,
                  float depth, float damping, float* outL, float* outR, int numSamples) noexcept;

    const KV_ReverbLfo& getLfo() const noexcept { return lfo; }

private:
    void processPiece (const float* inL, const float* inR, int predelaySamples, float gain, float rate,
                       float depth, float size, float damping, float* outL, float* outR, int numSamples) noexcept;

    KV_ReverbTank leftTank, rightTank;
    KV_ReverbPredelay leftPredelay, rightPredelay;
    KV_ReverbLfo lfo;
    float sampleRate = 44100.0f;
    std::unique_ptr<float[]> gains;
    std::unique_ptr<float[]> modulation;
};
