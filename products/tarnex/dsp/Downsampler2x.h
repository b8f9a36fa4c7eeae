#pragma once

#include "core/dsp/FloatLanes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvane::ohm::dsp
{

/** A half-band decimator: halves the sample rate of a signal (2n inputs give n outputs). */
class Downsampler2xInterface
{
public:
    virtual ~Downsampler2xInterface() = default;
    virtual void setCoefficients (const std::vector<double>& coefficients) = 0;
    virtual void copyCoefficients (const float* coefficients) = 0;

    /** One output from the pair in[0], in[1]. */
    virtual float processSample (const float* in) noexcept = 0;
    virtual void processBlock (float* out, const float* in, int numOutputs) noexcept = 0;
    virtual void clearBuffers() noexcept = 0;

    /** False when any output state is subnormal or minus zero. */
    virtual bool hasNoDenormals() const noexcept = 0;
};

/** The polyphase IIR half-band decimator: two chains of first-order all-pass sections with N
    coefficients between them. Audio thread; nothing allocates after construction. */
template <int N>
class Downsampler2x final : public Downsampler2xInterface
{
public:
    void setCoefficients (const std::vector<double>& coefficients) override
    {
        for (int i = 0; i < N && i < static_cast<int> (coefficients.size()); ++i)
            c[i] = static_cast<float> (coefficients[static_cast<size_t> (i)]);
    }

    void copyCoefficients (const float* coefficients) override
    {
        std::memcpy (c, coefficients, sizeof (c));
    }

    float processSample (const float* in) noexcept override
    {
        // The later sample runs through the even sections, the earlier through the odd ones.
        float a = in[1];
        float b = in[0];

        for (int j = 0; j < N; j += 2)
        {
            a = section (j, a);

            if (j + 1 < N)
                b = section (j + 1, b);
        }

        return 0.5f * (a + b);
    }

    void processBlock (float* out, const float* in, int numOutputs) noexcept override
    {
        // The state in locals: stores to out could alias the members, which would then be
        // written and read back every sample.
        float cs[numCoefficients], xs[numCoefficients], ys[numCoefficients];

        for (std::size_t j = 0; j < numCoefficients; ++j)
        {
            cs[j] = c[j];
            xs[j] = x[j];
            ys[j] = y[j];
        }

        const auto sectionOf = [&] (std::size_t j, float input)
        {
            const float t = (input - ys[j]) * cs[j] + xs[j];
            xs[j] = input;
            ys[j] = t;
            return t;
        };

        for (int i = 0; i < numOutputs; ++i)
        {
            float a = in[2 * i + 1];
            float b = in[2 * i];

            for (std::size_t j = 0; j < numCoefficients; j += 2)
            {
                a = sectionOf (j, a);

                if (j + 1 < numCoefficients)
                    b = sectionOf (j + 1, b);
            }

            out[i] = 0.5f * (a + b);
        }

        for (std::size_t j = 0; j < numCoefficients; ++j)
        {
            x[j] = xs[j];
            y[j] = ys[j];
        }
    }

    void clearBuffers() noexcept override
    {
        for (int i = 0; i < N; ++i)
            x[i] = y[i] = 0.0f;
    }

    bool hasNoDenormals() const noexcept override
    {
        for (int i = 0; i < N; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &y[i], sizeof (bits));

            if ((bits & 0x7f800000u) == 0 && bits != 0)
                return false;
        }

        return true;
    }

    static constexpr std::size_t numCoefficients = static_cast<std::size_t> (N);

    float c[numCoefficients] {};
    float x[numCoefficients] {};
    float y[numCoefficients] {};

private:
    float section (int j, float input) noexcept
    {
        const auto i = static_cast<std::size_t> (j);
        const float t = (input - y[i]) * c[i] + x[i];
        x[i] = input;
        y[i] = t;
        return t;
    }
};

/** Downsampler2x's processSample with its two chains side by side, for a per-sample loop:
    section 2m of the later sample's chain in lane 0 beside section 2m + 1 of the earlier
    sample's in lane 1. Each lane does the very operations of Downsampler2x, so the outputs are
    the same bit for bit, from half the instructions. Audio thread; nothing allocates. */
template <int N>
class PairedDownsampler2x final
{
public:
    void setCoefficients (const std::vector<double>& coefficients)
    {
        Downsampler2x<N> scalar;
        scalar.setCoefficients (coefficients);
        alignas (16) float lanes[Lanes::size] {};

        for (std::size_t m = 0; m < steps; ++m)
        {
            lanes[0] = scalar.c[2 * m];
            lanes[1] = scalar.c[2 * m + 1];
            c[m] = Lanes::load (lanes);
        }
    }

    void clearBuffers() noexcept
    {
        for (std::size_t m = 0; m < steps; ++m)
            x[m] = y[m] = Lanes::broadcast (0.0f);
    }

    /** One output from the pair in[0], in[1]. */
    float processSample (const float* in) noexcept
    {
        // Built in registers; lanes 2 and 3 (zero coefficients, never read) take the earlier sample too.
        auto v = Lanes::select (firstLane(), Lanes::broadcast (in[1]), Lanes::broadcast (in[0]));

        for (std::size_t m = 0; m < steps; ++m)
        {
            const auto t = (v - y[m]) * c[m] + x[m];
            x[m] = v;
            y[m] = t;
            v = t;
        }

        alignas (16) float lanes[Lanes::size];
        v.store (lanes);
        return 0.5f * (lanes[0] + lanes[1]);
    }

private:
    using Lanes = korvane::dsp::FloatLanes;
    static_assert (N % 2 == 0, "the chains pair up only for an even number of sections");
    static constexpr std::size_t steps = static_cast<std::size_t> (N / 2);

    static Lanes::Mask firstLane() noexcept
    {
        alignas (16) static constexpr float laneNumbers[Lanes::size] { 0.0f, 1.0f, 2.0f, 3.0f };
        return Lanes::lessThan (Lanes::load (laneNumbers), Lanes::broadcast (0.5f));
    }

    Lanes c[steps] {}, x[steps] {}, y[steps] {};
};

/** The coefficients of an elliptic half-band design for this stop-band attenuation (dB) and
    transition width (fraction of the rate): (order - 1) / 2 of them, ascending. */
std::vector<double> designHalfBandCoefficients (double attenuationDb, double transitionWidth);

/** The filter order the design picks (odd, at least 3). */
int halfBandOrder (double attenuationDb, double transitionWidth);

} // namespace korvane::ohm::dsp
