/*
 * Runs the envelope as a chain of segments, of which only the one at index stage is live. The
 * setters write target, tolerance and coefficient into the segments, and a running segment is
 * restarted from its present value. render consumes the live segment's length, and advanceStage
 * starts the next segment from currentValue once that length is used up. Every path that changes a
 * length ends in advanceStage, so render finds either idle or a segment with samples left.
 */
#include "tarnex/dsp/Envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnex
{

float Envelope::Coefficient::get (double newRatio, double newSamples) noexcept
{
    if (! (newSamples > 0.0))
        return 0.0f;

    // A NaN ratio never compares equal, so it is taken again each time, as uncached.
    if (! (newRatio == ratio))
    {
        ratio = newRatio;
        logRatio = std::log (newRatio);
        // A new ratio makes the cached value stale even at the same length; NaN forces the second
        // test to recompute it.
        samples = std::numeric_limits<double>::quiet_NaN();
    }

    if (! (newSamples == samples))
    {
        samples = newSamples;
        value = static_cast<float> (std::exp (logRatio / newSamples));
    }

    return value;
}

Envelope::Envelope()
{
    setSampleRate (44100.0f);
}

void Envelope::setSampleRate (float rate)
{
    sampleRate = rate;
    setAttack();
    setDecay();

    // Coefficient 1 makes the length endless. The target only anchors the arithmetic: a held level
    // of 0.75 is stored as base -0.01 plus offset 0.76.
    auto& hold = segments[sustain];
    hold.target = 0.0f;
    hold.tolerance = 0.01f;
    hold.coefficient = 1.0f;
    hold.restart();
    advanceStage();

    setSustainLevel (sustainLevel);
    setReleaseTime (releaseTime);
}

void Envelope::setAttack()
{
    auto& segment = segments[attack];
    segment.target = 1.0f;
    // With shape 1.5 the tolerance is 0.5 and the ratio 1/3. From 0 the offset starts at -1.5 and
    // reaches -0.5, that is the value 1, after attackTime: 220.5 samples at 44100 Hz for 0.005 s,
    // rounded up to 221.
    segment.tolerance = attackShape - 1.0f;
    segment.coefficient = coefficients[attack].get ((attackShape - 1.0) / attackShape, static_cast<double> (attackTime) * sampleRate);
    restartIfRunning (attack);
}

void Envelope::setDecay()
{
    auto& segment = segments[decay];
    segment.target = sustainLevel;
    segment.tolerance = 0.01f;
    segment.coefficient = coefficients[decay].get (0.01, static_cast<double> (decayTime) * sampleRate);

    if (stage == decay)
    {
        segment.restart();
        segment.length = static_cast<int> (std::floor (decayTime * sampleRate + 0.5f));
    }

    advanceStage();
}

void Envelope::setSustainLevel (float level)
{
    sustainLevel = level;

    if (stage == sustain)
    {
        segments[sustain].setTarget (level);
        segments[sustain].computeLength();
        // A new level during sustain is reached by going back to decay. Its segment is first
        // placed at currentValue, because setDecay restarts it from its own value, which would
        // otherwise be a leftover.
        stage = decay;
        segments[decay].setTarget (currentValue);
    }

    setDecay();
}

void Envelope::setReleaseTime (float seconds)
{
    releaseTime = seconds;
    auto& segment = segments[release];
    segment.target = 0.0f;
    segment.tolerance = releaseOvershoot;
    segment.coefficient = coefficients[release].get (releaseOvershoot, static_cast<double> (seconds) * sampleRate);
    restartIfRunning (release);
}

void Envelope::restartIfRunning (int which)
{
    // A segment that is not running gets its start and length anew when it starts, so only
    // the running one continues under the new settings (every modulated pass sets all four).
    if (stage == which)
        segments[which].restart();

    advanceStage();
}

void Envelope::start (int newStage)
{
    stage = newStage;
    segments[stage].setTarget (currentValue);
    segments[stage].computeLength();
    advanceStage();
}

void Envelope::noteOn()
{
    start (attack);
}

void Envelope::noteOff()
{
    if (stage == idle || stage == release)
        return;

    start (release);
}

void Envelope::advanceStage()
{
    // A loop, since the next segment may have no length either and must be passed in the same
    // call.
    while (stage != idle && segments[stage].length <= 0)
    {
        stage = stage == release ? idle : stage + 1;

        if (stage == idle)
            return;

        segments[stage].setTarget (currentValue);
        segments[stage].computeLength();
    }
}

void Envelope::render (float* out, int n)
{
    int p = 0;

    while (stage != idle && p < n)
    {
        auto& segment = segments[stage];
        const int k = std::min (segment.length, n - p);
        const double base = segment.base;
        const double coefficient = segment.coefficient;
        double d = segment.offset;

        for (int i = 0; i < k; ++i)
        {
            out[p + i] = static_cast<float> (base + d);
            d *= coefficient;
        }

        // A hold must not count down, or it would end after enough samples.
        if (segment.length != EnvelopeSegment::endless)
            segment.length -= k;

        segment.offset = static_cast<float> (d);
        // The offset has already been multiplied for the sample after the last one written, so the
        // next segment begins there without repeating a sample.
        currentValue = segment.base + segment.offset;
        advanceStage();
        p += k;
    }

    if (stage == idle)
    {
        currentValue = 0.0f;
        std::fill (out + p, out + n, 0.0f);
    }
}

} // namespace Tarnex
