#pragma once

#include "core/dsp/ReverbLine.h"

#include <array>

namespace korvane::dsp
{

/** One channel's feedback delay network: eight lines mixed through an 8 x 8 Hadamard sign
    matrix, with a high-pass and a low-pass in the loop after line 0. */
class ReverbTank
{
public:
    static constexpr int numLines = 8;

    /** Sizes every line for the rate and clears the tank; not for the audio thread. */
    void setSampleRate (float sampleRate);

    /** Silences the tank: rings, feedback taps and filter memories. */
    void reset() noexcept;

    /** Runs the tank over inOut in place. gain and mod hold one value per sample; offset is
        this channel's line-length offset in seconds (the sign alternates from line to line). */
    void process (float* inOut, float size, const float* gain, const float* mod,
                  float damping, float offset, int numSamples) noexcept;

    /** Two tanks over two channels in one loop, each exactly as process would run it (the
        independent recursions run side by side); gain and mod are shared. */
    static void process (ReverbTank& left, ReverbTank& right, float* inOutLeft, float* inOutRight, float size,
                         const float* gain, const float* mod, float damping, float offsetLeft, float offsetRight,
                         int numSamples) noexcept;

    /** True when every ring slot, feedback tap and filter memory is +0, so that +0 input gives
        +0 output and leaves the tank as it is. */
    bool isSilent() const noexcept;

    /** Moves a silent tank on by numSamples, as processing +0 input would. */
    void skipSilence (int numSamples) noexcept;

    float getHighPassCutoff() const noexcept { return highPassCutoff; }
    float getLowPassCutoff() const noexcept  { return lowPassCutoff; }

    std::size_t getBufferBytes() const noexcept
    {
        std::size_t bytes = 0;

        for (const auto& line : lines)
            bytes += line.getBufferBytes();

        return bytes;
    }

private:
    struct Pass;

    void updateCoefficients (float damping) noexcept;
    Pass begin (float size, float damping, float offset) noexcept;
    float step (Pass& pass, float x, float gain, float mod) noexcept;
    void end (const Pass& pass, int numSamples) noexcept;

    std::array<ReverbLine, numLines> lines;
    float lowPassState = 0.0f;
    float lowPassCoefficient = 0.0f;
    float lowPassCutoff = -1.0f;
    float lowPassRadiansPerHz = 0.0f;
    float highPassState = 0.0f;
    float highPassCoefficient = 0.0f;
    float highPassCutoff = -1.0f;
    float highPassRadiansPerHz = 0.0f;
    std::array<float, numLines> feedbackTaps {};
    float sizeScale = 1.0f;
    int silentRun = 0;   // samples since the last write that was not +0
};

} // namespace korvane::dsp
