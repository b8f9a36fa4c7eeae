#pragma once

#include "core/dsp/LfoOscPeriodic.h"
#include "core/dsp/LfoRandom.h"

namespace korvane::ohm::dsp
{

/** Uniform noise in -1..1, one new value per tick whatever its length. */
class LfoOscNoiseWhite final : public LfoOscPeriodic
{
public:
    void tick (int numSamples) noexcept override;
    float getValue() const noexcept override;
    void clear() noexcept override;

private:
    LfoRandom random;
    float value = 0.0f;
};

/** Noise drawn once every 256 samples and low-passed with a cutoff of one cycle per
    period. The level is raised as the bandwidth shrinks, so slow noise still moves.
*/
class LfoOscFilteredNoise : public LfoOscPeriodic
{
public:
    static constexpr int updateInterval = 256;

    void setSampleRate (float rate) noexcept override;
    void setPeriod (float seconds) noexcept override;

protected:
    LfoOscFilteredNoise() noexcept;

    /** Counts numSamples into the update counter and returns how many updates fell due. */
    int takeUpdates (int numSamples) noexcept;

    /** The next raw noise value, already scaled. */
    float drawScaled() noexcept;

    void restart() noexcept;

    LfoRandom random;
    float scale = 0.0f;
    float coefficient = 0.0f;
    int counter = 0;

private:
    void updateFilter() noexcept;
};

/** One low-pass stage over the stepped noise. */
class LfoOscNoiseBrown final : public LfoOscFilteredNoise
{
public:
    void tick (int numSamples) noexcept override;
    float getValue() const noexcept override;
    void clear() noexcept override;

private:
    float y = 0.0f;
};

/** Two low-pass stages over the stepped noise. Starts from state 1. */
class LfoOscNoiseRed final : public LfoOscFilteredNoise
{
public:
    LfoOscNoiseRed() noexcept;

    void tick (int numSamples) noexcept override;
    float getValue() const noexcept override;
    void clear() noexcept override;

private:
    float y1 = 0.0f;
    float y2 = 0.0f;
};

} // namespace korvane::ohm::dsp
