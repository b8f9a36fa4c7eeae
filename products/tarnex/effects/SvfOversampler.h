#pragma once

#include <array>

namespace Tarnex
{

/** One channel's oversampling filters: an up-sampling and a down-sampling chain, each four
    cascaded Chamberlin state-variable low-passes updated twice per sample, at 17.5 kHz.
    Audio thread; nothing allocates. */
class KV_SvfOversampler
{
public:
    static constexpr double cutoffHz = 17500.0;

    /** Sets the factor and both chains' coefficient for it; the states are kept. */
    void setFactor (int newFactor, double sampleRate) noexcept;

    void reset() noexcept;

    /** Writes factor x input[k] at k x factor and zeros between into out (n x factor samples),
        then runs the up-sampling chain over them. */
    void upsample (const float* input, float* out, int n) noexcept;

    /** Runs the down-sampling chain over data (n x factor samples) and keeps every factor-th
        sample into output. */
    void downsample (float* data, float* output, int n) noexcept;

    /** Both channels at once (their chains interleaved): left with `a`, right with `b`. */
    static void upsample (KV_SvfOversampler& a, KV_SvfOversampler& b, const float* const* input, float* const* out,
                          int n) noexcept;
    static void downsample (KV_SvfOversampler& a, KV_SvfOversampler& b, float* const* data, float* const* output,
                            int n) noexcept;

    int getFactor() const noexcept           { return factor; }
    float getCoefficient() const noexcept    { return up.a; }

    /** A chain's four sections as (low, band) pairs, for a caller that runs the chain inside
        a loop of its own (both chains have the coefficient getCoefficient gives). */
    float* upSections() noexcept             { return up.state(); }
    float* downSections() noexcept           { return down.state(); }

private:
    struct Chain
    {
        struct Section
        {
            float low = 0.0f, band = 0.0f;
        };

        static_assert (sizeof (Section) == 2 * sizeof (float));

        void process (float* data, int numSamples) noexcept;
        static void process (Chain& a, Chain& b, float* dataA, float* dataB, int numSamples) noexcept;
        float tick (float x) noexcept;

        /** The sections' (low, band) pairs as one array of eight. */
        float* state() noexcept { return &sections[0].low; }

        float a = 0.0f;
        std::array<Section, 4> sections {};
    };

    int factor = 4;
    Chain up, down;
};

} // namespace Tarnex
