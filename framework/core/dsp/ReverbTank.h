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
    std::array<ReverbLine, numLines> lines;
    float lowPassState = 0.0f;
    float lowPassCoefficient = 0.0f;
    float lowPassCutoff = -1.0f;
    float lowPassRadiansPerHz = 0.0f;
    float highPassState = 0.0f;
    float highPassCoefficient = 0.0f;
    float highPassCutoff = -1.0f;
    float highPassRadiansPerHz = 0.0f;
    std::array<float, numLines> lineInputs {};
    std::array<float, numLines> lineOutputs {};
    std::array<float, numLines> feedbackTaps {};
    float sizeScale = 1.0f;
};

} // namespace korvane::dsp
