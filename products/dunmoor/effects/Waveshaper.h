#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Dunmoor::DSP
{

/** Four-times oversampled memoryless shaping of one channel: a pre-gain set by the drive, an
    eight-pole interpolation low-pass, the curve, an identical anti-alias low-pass and
    decimation. Work buffers are sized in prepare; process never allocates.
*/
class Waveshaper
{
public:
    enum class Curve
    {
        softClip,      // cubic, flat beyond |x| = 1
        hardClip,      // clamp to -1 .. 1
        exponential,   // 1 - e^-x, mirrored
        sineFold       // sign (x) * |sin 2x|
    };

    /** Input samples per process call that the work buffers hold. */
    static constexpr int capacity = 16384;

    /** Places both filter cascades for the rate, clears their states and sizes the buffers. */
    void prepare (float sampleRate);

    /** Zeroes the states of both filter cascades. */
    void reset() noexcept;

    /** output[i] = the shaped, oversampled (drive[i] * 59 + 1) * input[i], for n samples
        (n at most capacity; larger counts are cut to it). Needs a prepare first. */
    void process (const float* input, Curve curve, const float* drive, float* output, int n) noexcept;

    /** Both channels in one pass, their cascades side by side: the same bits as a process call
        on each. input, curves, drive and output hold the left channel's first. */
    static void process (Waveshaper& left, Waveshaper& right, const float* const* input, const Curve* curves,
                         const float* const* drive, float* const* output, int n) noexcept;

    static float shape (Curve curve, float x) noexcept;

    /** The states of both filter cascades: all that one call hands on to the next. */
    struct FilterStates;
    FilterStates getFilterStates() const noexcept;
    void setFilterStates (const FilterStates& states) noexcept;

    int getFactor() const noexcept              { return factor; }
    float getFilterCoefficient() const noexcept { return upFilter.coefficient; }
    std::size_t getBufferBytes() const noexcept
    {
        return (preGainBuffer.capacity() + oversampledBuffer.capacity()) * sizeof (float);
    }
    bool isPrepared() const noexcept            { return ! preGainBuffer.empty(); }

private:
    /** Four state-variable low-pass stages (damping 1), each iterated twice per sample. */
    struct FilterCascade
    {
        struct Stage
        {
            float low = 0.0f, high = 0.0f, band = 0.0f;
        };

        void setCutoff (double cutoffHz, double oversampledRate) noexcept;
        void reset() noexcept;
        void process (float* data, int numSamples) noexcept;

        float angle = 0.0f;
        float coefficient = 0.0f;
        std::array<Stage, 4> stages {};
    };

public:
    struct FilterStates
    {
        std::array<FilterCascade::Stage, 4> up, down;
    };

private:
    void applyPreGain (const float* input, const float* drive, int n) noexcept;
    void shapeOversampled (Curve curve, int numOversampled) noexcept;
    /** The cascades one stage after another (the reference the side-by-side path matches). */
    void processScalar (Curve curve, float* output, int n) noexcept;

    template <size_t N>
    static void processChannels (const std::array<Waveshaper*, N>& channels, const std::array<Curve, N>& curves,
                                 float* const* output, int n) noexcept;

    template <Curve curve>
    void shapeAll (int numOversampled) noexcept;

    int factor = 2;
    FilterCascade upFilter;
    FilterCascade downFilter;
    int requestedFactor = 4;
    std::vector<float> preGainBuffer;
    std::vector<float> oversampledBuffer;
};

inline Waveshaper::FilterStates Waveshaper::getFilterStates() const noexcept
{
    return { upFilter.stages, downFilter.stages };
}

inline void Waveshaper::setFilterStates (const FilterStates& states) noexcept
{
    upFilter.stages = states.up;
    downFilter.stages = states.down;
}

} // namespace Dunmoor::DSP
