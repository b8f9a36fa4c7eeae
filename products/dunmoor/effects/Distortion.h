#pragma once

#include "core/dsp/OnePoles.h"
#include "dunmoor/effects/Waveshaper.h"

#include <vector>

namespace Dunmoor::DSP
{

/** One channel of the distortion: the oversampled waveshaper, a two-pole tone low-pass on
    the shaped signal and a wet/dry mix. The stage sets drive, tone, type and mix.
*/
class Distortion
{
public:
    /** A one-pole low-pass whose state is its output, and the rate its coefficient is for. */
    struct OnePole : korvane::dsp::OnePoleLowPass
    {
        float sampleRate = 1.0f;
    };

    /** Tone frequency at Tone 0 and at Tone 1. */
    float toneMinHz = 200.0f;
    float toneMaxHz = 20000.0f;

    /** Sizes every buffer for blocks of blockSize samples and re-applies the tone and drive
        for the new rate. Call it before the first process, never while processing. */
    void prepareToPlay (float newSampleRate, int newBlockSize);

    /** Distorts n samples in place; longer runs than the block size are taken in slices.
        Does nothing before prepareToPlay. */
    void process (float* samples, int n) noexcept;

    /** Both channels at once: the same bits as left.process (l, n) and right.process (r, n). */
    static void process (Distortion& left, Distortion& right, float* l, float* r, int n) noexcept;

    /** Every sample of the drive buffer becomes this value (0 .. 1; pre-gain 1 .. 60). */
    void setDrive (float drive) noexcept;

    /** Sets the tone frequency and both tone coefficients from it. */
    void setToneFrequency (float hz) noexcept;

    void setType (int newType) noexcept { type = newType; resting = false; }
    void setMix (float newMix) noexcept { mix = newMix; resting = false; }

    /** Zeroes the tone states and the waveshaper's filter states. */
    void resetFilterStates() noexcept;

    float getToneFrequency() const noexcept       { return toneHz; }
    float getToneCoefficient() const noexcept     { return toneFilter1.coefficient; }
    int getType() const noexcept                  { return type; }
    float getMix() const noexcept                 { return mix; }
    float getDrive() const noexcept               { return driveValue; }
    float getSampleRate() const noexcept          { return sampleRate; }
    int getBlockSize() const noexcept             { return blockSize; }
    const Waveshaper& getWaveshaper() const noexcept { return waveshaper; }
    std::size_t getBufferBytes() const noexcept
    {
        return (driveBuffer.capacity() + wetBuffer.capacity()) * sizeof (float) + waveshaper.getBufferBytes();
    }
    bool isPrepared() const noexcept              { return ! wetBuffer.empty(); }

    /** True once the channel's states are known to stay as they are on input of +0 while
        putting out +0: further blocks of +0 are then left untouched without running the
        oversampled waveshaper, which gives the very bits processing them would. */
    bool isRestingOnSilence() const noexcept      { return resting; }

    /** The largest tone coefficient: the top of the tone range at 44.1 kHz. Beyond it the
        one-pole boosts its highest frequencies more, and from 2 on it diverges. */
    static float maximumToneCoefficient() noexcept;

private:
    void updateToneCoefficients() noexcept;
    void processSlice (float* samples, int n) noexcept;
    static void processSlices (Distortion& left, Distortion& right, float* l, float* r, int n) noexcept;
    void applyTone (float* samples, int n) noexcept;
    /** Runs one sample of +0 on a copy of the states' timeline: true when it leaves every
        state bit for bit as it was and puts out +0. The states are restored either way. */
    bool restsOnSilence() noexcept;
    Waveshaper::Curve curve() const noexcept;

    std::vector<float> driveBuffer;
    std::vector<float> wetBuffer;
    float toneHz = 20000.0f;
    int type = 0;
    float mix = 0.0f;
    float sampleRate = 1.0f;
    int blockSize = 1;
    Waveshaper waveshaper;
    OnePole toneFilter1;
    OnePole toneFilter2;
    float driveValue = 0.0f;   // what the drive buffer holds, refilled when it is resized
    bool resting = false;
};

} // namespace Dunmoor::DSP
