/*
 * Produces white noise, or white noise smoothed by one or two one-pole low-pass stages. The white
 * source draws one number per tick() call, whatever the block size; the filtered ones update once
 * per updateInterval samples, with takeUpdates() telling tick() how many draws are due. clear()
 * reseeds the generator, so the same sequence starts again.
 */
#include "core/dsp/LfoOscNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvane::ohm::dsp
{

//==============================================================================
void LfoOscNoiseWhite::tick (int numSamples) noexcept
{
    advancePhase (numSamples);
    value = static_cast<float> (random.draw()) * (1.0f / 1073741824.0f) - 1.0f;
}

float LfoOscNoiseWhite::getValue() const noexcept { return value; }

void LfoOscNoiseWhite::clear() noexcept
{
    random.setState (1);
    value = 0.0f;
}

//==============================================================================
LfoOscFilteredNoise::LfoOscFilteredNoise() noexcept { updateFilter(); }

void LfoOscFilteredNoise::setSampleRate (float rate) noexcept
{
    LfoOscPeriodic::setSampleRate (rate);
    updateFilter();
}

void LfoOscFilteredNoise::setPeriod (float seconds) noexcept
{
    LfoOscPeriodic::setPeriod (seconds);
    updateFilter();
}

void LfoOscFilteredNoise::updateFilter() noexcept
{
    constexpr double twoPi = 6.283185307179586;

    const auto updateRate = static_cast<double> (sampleRate) * (1.0 / updateInterval);
    // The cap keeps the cutoff below half the update rate and also catches a zero period, whose
    // reciprocal is infinite.
    const auto cutoff = std::min (1.0 / static_cast<double> (period), 0.4375 * updateRate);

    // A rate or period that gives no positive cutoff leaves the noise standing still.
    if (! (cutoff > 0.0 && std::isfinite (cutoff) && std::isfinite (updateRate)))
    {
        coefficient = 0.0f;
        scale = 0.0f;
        return;
    }

    const auto w = twoPi * cutoff / updateRate;
    const auto d = 2.0 - std::cos (w);
    // Places the half-power point of each one-pole stage at the cutoff.
    coefficient = static_cast<float> (std::sqrt (d * d - 1.0) + 1.0 - d);
    // A lower cutoff passes less of the noise, so the input is raised to compensate: a cutoff of
    // 1/32 of the update rate gives a gain of 4.
    scale = static_cast<float> (std::sqrt (updateRate / (2.0 * cutoff)) * (1.0 / 1073741824.0));
}

int LfoOscFilteredNoise::takeUpdates (int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0;

    // Leftover samples carry into the next block, so many short blocks yield as many updates as
    // one long one. The 64-bit sum cannot overflow on a huge block.
    const auto total = static_cast<std::int64_t> (counter) + numSamples;
    counter = static_cast<int> (total % updateInterval);
    return static_cast<int> (total / updateInterval);
}

float LfoOscFilteredNoise::drawScaled() noexcept
{
    // Centred while still an integer, before the conversion to float rounds it.
    return static_cast<float> (random.draw() - 1073741823) * scale;
}

void LfoOscFilteredNoise::restart() noexcept
{
    random.setState (1);
    counter = 0;
}

//==============================================================================
void LfoOscNoiseBrown::tick (int numSamples) noexcept
{
    advancePhase (numSamples);

    for (auto updates = takeUpdates (numSamples); updates > 0; --updates)
    {
        const auto x = drawScaled();
        y += (x - y) * coefficient;
    }
}

float LfoOscNoiseBrown::getValue() const noexcept { return y; }

void LfoOscNoiseBrown::clear() noexcept
{
    restart();
    y = 0.0f;
}

//==============================================================================
LfoOscNoiseRed::LfoOscNoiseRed() noexcept { clear(); }

void LfoOscNoiseRed::tick (int numSamples) noexcept
{
    advancePhase (numSamples);

    for (auto updates = takeUpdates (numSamples); updates > 0; --updates)
    {
        const auto x = drawScaled();
        y1 += (x - y1) * coefficient;
        // Reads the y1 just computed; swapping the two lines would delay the second stage by one
        // update.
        y2 += (y1 - y2) * coefficient;
    }
}

float LfoOscNoiseRed::getValue() const noexcept { return y2; }

void LfoOscNoiseRed::clear() noexcept
{
    restart();
    y1 = 0.0f;
    y2 = 0.0f;
}

} // namespace korvane::ohm::dsp
