/*
 * Keeps one circular buffer per channel, with a write index and a gliding delay shared by both.
 * For each sample, process reads the delayed signal between two neighbouring cells, writes the
 * input plus feedback, then adds the wet signal to the input. prepare sizes the buffers and must
 * run before setTarget and process. While the mix is zero the signal passes unchanged.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace velotone
{

/** A stereo feedback delay with a gliding, fractional delay time, added to the dry signal at
    the mix level.

    prepare() allocates (message thread, audio stopped); process() allocates nothing. */
class StereoDelay final
{
public:
    static constexpr double maximumSeconds = 2.0;

    void prepare (double rate)
    {
        sampleRate = rate;
        // At 48 kHz this is 96000 + 4 cells. The spare cells leave room for interpolation, and a
        // length above 4 also tells process() that the buffers exist.
        length = static_cast<int> (std::ceil (maximumSeconds * rate)) + 4;
        for (auto& line : lines)
            line.assign (static_cast<std::size_t> (length), 0.0f);
        writeIndex = 0;
        currentDelay = targetDelay = std::min (currentDelay, static_cast<float> (length - 2));
    }

    void reset() noexcept
    {
        for (auto& line : lines)
            std::fill (line.begin(), line.end(), 0.0f);
        isClear = true;
    }

    void setTarget (float seconds, float newFeedback, float newMix) noexcept
    {
        // Half a second at 48 kHz becomes 24000 samples. The upper bound is valid only after
        // prepare(): with length 0 it would be -2, below the lower bound, which std::clamp does
        // not allow.
        targetDelay = std::clamp (static_cast<float> (seconds * sampleRate), 1.0f, static_cast<float> (length - 2));
        feedback = std::clamp (newFeedback, 0.0f, 0.95f);
        mix = std::clamp (newMix, 0.0f, 1.0f);
    }

    float getMix() const noexcept { return mix; }

    void process (float* left, float* right, int n) noexcept
    {
        if (length <= 4)
            return;

        // Off: nothing to add; the lines are emptied once so that turning it on starts clean.
        if (mix <= 0.0f)
        {
            // The flag spares the cost of clearing both lines again on each silent block.
            if (! isClear)
                reset();
            return;
        }

        isClear = false;

        float* lineL = lines[0].data();
        float* lineR = lines[1].data();
        const float glideStep = 1.0f / (0.05f * static_cast<float> (sampleRate)); // about 50 ms

        for (int i = 0; i < n; ++i)
        {
            // Moving a fraction of the remaining distance per sample covers about 63% of a change
            // in 50 ms, bending the pitch briefly instead of clicking.
            currentDelay += (targetDelay - currentDelay) * glideStep;

            double readPosition = writeIndex - static_cast<double> (currentDelay);
            // Wraps to the end of the buffer: with length 96004, write index 10 and delay 24000.5,
            // -23990.5 becomes 72013.5, the midpoint of cells 72013 and 72014.
            if (readPosition < 0.0)
                readPosition += length;

            const auto r0 = static_cast<int> (readPosition);
            const auto frac = static_cast<float> (readPosition - r0);
            const auto r1 = r0 + 1 < length ? r0 + 1 : 0;
            const float wetL = lineL[r0] + frac * (lineL[r1] - lineL[r0]);
            const float wetR = lineR[r0] + frac * (lineR[r1] - lineR[r0]);

            // Written after the read and before the output is changed, so the line stores the dry
            // input plus feedback, not the mixed result.
            lineL[writeIndex] = flush (left[i] + wetL * feedback);
            lineR[writeIndex] = flush (right[i] + wetR * feedback);

            left[i] += wetL * mix;
            right[i] += wetR * mix;

            if (++writeIndex >= length)
                writeIndex = 0;
        }
    }

private:
    static float flush (float v) noexcept { return std::abs (v) < 1.0e-20f ? 0.0f : v; }

    std::vector<float> lines[2];
    double sampleRate = 44100.0;
    int length = 0;
    int writeIndex = 0;
    float currentDelay = 1.0f;
    float targetDelay = 1.0f;
    float feedback = 0.0f;
    float mix = 0.0f;
    bool isClear = true;
};

} // namespace velotone
