/*
 * Runs a shelf before the shaper and its opposite after it, both through the same design and
 * process code, with a Side holding what differs. The setters only move targets; the coefficients
 * follow in process, sample by sample during a glide, and stay fixed afterwards. The constructor
 * must allocate coefficient storage before anything calls design, which writes through that
 * pointer.
 */
#include "tarnex/effects/ShelfEmphasis.h"

#include <cmath>

namespace Tarnex
{

KV_ShelfEmphasis::KV_ShelfEmphasis (Type shelfType) : type (shelfType)
{
    // This flag makes design negate the gain, so equal settings on both sides cancel.
    post.inverse = true;

    // Second-order storage once, so that every later design only overwrites it.
    for (auto* side : { &pre, &post })
        side->coefficients = new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);

    pre.gain.setCurrentAndTargetValue (6.0f);
    post.gain.setCurrentAndTargetValue (6.0f);
    pre.frequency.setCurrentAndTargetValue (150.0f);
    post.frequency.setCurrentAndTargetValue (150.0f);
    prepare (rate, designRate);
}

void KV_ShelfEmphasis::prepare (double sampleRate, double newDesignRate)
{
    rate = sampleRate;
    designRate = newDesignRate;

    for (auto* side : { &pre, &post })
    {
        // At 44100 Hz the glide lasts floor(4.41) = 4 samples.
        side->gain.reset (sampleRate, 0.0001);
        side->frequency.reset (sampleRate, 0.0001);
        side->gain.setCurrentAndTargetValue (side->gain.getTargetValue());
        side->frequency.setCurrentAndTargetValue (side->frequency.getTargetValue());

        for (auto& filter : side->filters)
            filter.reset();

        design (*side, side->gain.getCurrentValue(), side->frequency.getCurrentValue());
    }
}

void KV_ShelfEmphasis::setDesignRate (double newDesignRate) noexcept
{
    designRate = newDesignRate;

    // Uses the current values, not the targets, so a glide in progress carries on from where it
    // is.
    for (auto* side : { &pre, &post })
        design (*side, side->gain.getCurrentValue(), side->frequency.getCurrentValue());
}

void KV_ShelfEmphasis::setPre (float gainDb, float frequency) noexcept
{
    pre.gain.setTargetValue (gainDb);
    pre.frequency.setTargetValue (frequency);
}

void KV_ShelfEmphasis::setPost (float gainDb, float frequency) noexcept
{
    post.gain.setTargetValue (gainDb);
    post.frequency.setTargetValue (frequency);
}

void KV_ShelfEmphasis::design (Side& side, float gainDb, float frequency) noexcept
{
    const float db = side.inverse ? -gainDb : gainDb;
    // Decibels to linear gain: 6 dB gives about 1.995 and the inverse side about 0.501, whose
    // product is 1. At -100 dB or below the factor is 0.
    const float factor = db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
    const auto coefficients = type == Type::lowShelf
                                  ? juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (designRate, frequency, q, factor)
                                  : juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (designRate, frequency, q, factor);

    *side.coefficients = coefficients;

    for (auto& filter : side.filters)
        filter.setCoefficients (*side.coefficients);
}

void KV_ShelfEmphasis::process (Side& side, float* const* channels, int channelCount, int n) noexcept
{
    channelCount = juce::jmin (channelCount, numChannels);
    int i = 0;

    // Per sample only while a value moves; then the filters' own block loop.
    for (; i < n && (side.gain.isSmoothing() || side.frequency.isSmoothing()); ++i)
    {
        // Both values advance once per sample, outside the channel loop, so the channels share the
        // same coefficients and the glide does not run at double speed.
        design (side, side.gain.getNextValue(), side.frequency.getNextValue());

        for (int ch = 0; ch < channelCount; ++ch)
            channels[ch][i] = side.filters[static_cast<size_t> (ch)].process (channels[ch][i]);
    }

    // The glide took up the whole block, so no steady part is left.
    if (i == n)
        return;

    for (int ch = 0; ch < channelCount; ++ch)
    {
        float* const data = channels[ch];
        // Works on a local copy of the filter; its state must be written back after the loop or
        // the next block would start from stale memory.
        auto filter = side.filters[static_cast<size_t> (ch)];

        for (int j = i; j < n; ++j)
            data[j] = filter.process (data[j]);

        filter.snapToZero();
        side.filters[static_cast<size_t> (ch)] = filter;
    }
}

void KV_ShelfEmphasis::processPre (float* const* channels, int channelCount, int n) noexcept
{
    process (pre, channels, channelCount, n);
}

void KV_ShelfEmphasis::processPost (float* const* channels, int channelCount, int n) noexcept
{
    process (post, channels, channelCount, n);
}

double KV_ShelfEmphasis::getMagnitude (bool ofPre, double frequency) const noexcept
{
    const auto& side = ofPre ? pre : post;
    // Reads the coefficients last designed, so new targets show only once process has moved
    // towards them. The rate must be the design rate, since the coefficients were computed for it.
    return side.coefficients->getMagnitudeForFrequency (frequency, designRate);
}

} // namespace Tarnex
