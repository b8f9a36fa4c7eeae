/*
 * Shapes one channel with a waveshaper, smooths the result with two one-pole low-passes and mixes
 * it with the dry input. The shaped signal goes to a separate wet buffer, so the input survives
 * until the mix. Silent blocks can be skipped: after one, a single zero sample is tried, and if it
 * changes no state and comes out as +0, the channel is marked resting. Changing a setting or a
 * state must drop that mark, since the test's result no longer holds.
 */
#include "dunmoor/effects/Distortion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
constexpr double pi = 3.14159265358979323846;

// Copying the bytes gives the exact bit pattern, which tells -0 from +0 where == would not.
std::uint32_t bitsOf (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// Every sample is +0 (not -0: processing turns some of those into +0).
bool isPositiveZero (const float* samples, int n) noexcept
{
    // One set bit in any sample survives the OR, so -0 (0x80000000) counts as not silent. An empty
    // run counts as silent.
    std::uint32_t bits = 0;

    for (int i = 0; i < n; ++i)
        bits |= bitsOf (samples[i]);

    return bits == 0;
}
} // namespace

float Distortion::maximumToneCoefficient() noexcept
{
    return static_cast<float> (pi * 20000.0 / 44100.0);
}

void Distortion::prepareToPlay (float newSampleRate, int newBlockSize)
{
    // At least 1, so that the wet buffer is never empty afterwards, which is what isPrepared
    // tests, and the slices have a length.
    blockSize = std::max (newBlockSize, 1);
    sampleRate = newSampleRate;

    waveshaper.prepare (sampleRate);

    // Both filters need the new rate before the coefficients are worked out from it. Their states
    // are not zeroed here.
    toneFilter1.sampleRate = sampleRate;
    toneFilter2.sampleRate = sampleRate;
    updateToneCoefficients();

    driveBuffer.assign (static_cast<size_t> (blockSize), driveValue);
    wetBuffer.assign (static_cast<size_t> (blockSize), 0.0f);
    resting = false;
}

void Distortion::setDrive (float drive) noexcept
{
    driveValue = drive;
    // The waveshaper reads a drive value per sample, so the whole buffer is filled. Before
    // prepareToPlay it is empty; driveValue keeps the setting until then.
    std::fill (driveBuffer.begin(), driveBuffer.end(), drive);
    resting = false;
}

void Distortion::setToneFrequency (float hz) noexcept
{
    toneHz = hz;
    updateToneCoefficients();
}

void Distortion::updateToneCoefficients() noexcept
{
    resting = false;

    // pi * f / fs exceeds the stable range of the one-pole below about 31.4 kHz.
    for (auto* filter : { &toneFilter1, &toneFilter2 })
    {
        // 20000 Hz at 48000 Hz gives about 1.309 and passes; at 22050 Hz it gives about 2.850 and
        // is held at about 1.425.
        const auto c = static_cast<float> (pi * static_cast<double> (toneHz) / static_cast<double> (filter->sampleRate));
        filter->coefficient = std::clamp (c, 0.0f, maximumToneCoefficient());
    }
}

void Distortion::resetFilterStates() noexcept
{
    toneFilter1.state = 0.0f;
    toneFilter2.state = 0.0f;
    waveshaper.reset();
    resting = false;
}

Waveshaper::Curve Distortion::curve() const noexcept
{
    // Type 0 and any unlisted number select the soft clip, so setType needs no range check.
    switch (type)
    {
        case 1:  return Waveshaper::Curve::hardClip;
        case 2:  return Waveshaper::Curve::exponential;
        case 3:  return Waveshaper::Curve::sineFold;
        default: return Waveshaper::Curve::softClip;
    }
}

void Distortion::process (float* samples, int n) noexcept
{
    if (! isPrepared() || samples == nullptr)
        return;

    // Each sample is processed in turn with constant settings, so a state that one sample of
    // +0 leaves unchanged (putting out +0) stays unchanged through any run of +0.
    const bool silentInput = isPositiveZero (samples, n);

    // The samples are already the +0 that processing would put out, so they can stay as they are.
    if (resting && silentInput)
        return;

    // A slice must fit both this channel's buffers and the waveshaper's capacity.
    const int slice = std::min (blockSize, Waveshaper::capacity);

    for (int done = 0; done < n; done += slice)
        processSlice (samples + done, std::min (slice, n - done));

    // Tested after the slices, because it is the states they leave behind that matter. A block
    // with sound skips the trial.
    resting = silentInput && restsOnSilence();
}

bool Distortion::restsOnSilence() noexcept
{
    const auto shaperStates = waveshaper.getFilterStates();
    const auto tone1 = toneFilter1.state;
    const auto tone2 = toneFilter2.state;

    // The trial runs the real path with the current settings. It overwrites the first wet sample,
    // which the next slice writes anew.
    float sample = 0.0f;
    processSlice (&sample, 1);

    // Bits are compared, not values, so a state that moves from -0 to +0 counts as changed.
    const auto after = waveshaper.getFilterStates();
    const bool unchanged = std::memcmp (&after, &shaperStates, sizeof after) == 0
                        && bitsOf (toneFilter1.state) == bitsOf (tone1)
                        && bitsOf (toneFilter2.state) == bitsOf (tone2)
                        && bitsOf (sample) == 0;

    waveshaper.setFilterStates (shaperStates);
    toneFilter1.state = tone1;
    toneFilter2.state = tone2;
    return unchanged;
}

void Distortion::process (Distortion& left, Distortion& right, float* l, float* r, int n) noexcept
{
    // The paired path uses one slice length for both channels, so differing block sizes go one by
    // one. The single version also handles a null or unprepared channel.
    if (! left.isPrepared() || ! right.isPrepared() || l == nullptr || r == nullptr
        || left.blockSize != right.blockSize)
    {
        left.process (l, n);
        right.process (r, n);
        return;
    }

    const bool silentLeft = isPositiveZero (l, n);
    const bool silentRight = isPositiveZero (r, n);

    // A resting channel is left alone; the other runs on its own.
    if (left.resting && silentLeft)
    {
        right.process (r, n);
        return;
    }

    if (right.resting && silentRight)
    {
        left.process (l, n);
        return;
    }

    const int slice = std::min (left.blockSize, Waveshaper::capacity);

    for (int done = 0; done < n; done += slice)
        processSlices (left, right, l + done, r + done, std::min (slice, n - done));

    // Each channel is judged by itself, so one can come to rest while the other still sounds.
    left.resting = silentLeft && left.restsOnSilence();
    right.resting = silentRight && right.restsOnSilence();
}

void Distortion::processSlices (Distortion& left, Distortion& right, float* l, float* r, int n) noexcept
{
    // The channels may differ in curve and drive. Output goes to the wet buffers, leaving l and r
    // dry for applyTone.
    const float* const input[] = { l, r };
    const Waveshaper::Curve curves[] = { left.curve(), right.curve() };
    const float* const drive[] = { left.driveBuffer.data(), right.driveBuffer.data() };
    float* const wet[] = { left.wetBuffer.data(), right.wetBuffer.data() };
    Waveshaper::process (left.waveshaper, right.waveshaper, input, curves, drive, wet, n);

    left.applyTone (l, n);
    right.applyTone (r, n);
}

void Distortion::processSlice (float* samples, int n) noexcept
{
    waveshaper.process (samples, curve(), driveBuffer.data(), wetBuffer.data(), n);
    applyTone (samples, n);
}

void Distortion::applyTone (float* samples, int n) noexcept
{
    float* wet = wetBuffer.data();
    const float c1 = toneFilter1.coefficient;
    const float c2 = toneFilter2.coefficient;
    // The coefficient can exceed 1, so this can be negative, down to about -0.425.
    const double rest1 = 1.0 - static_cast<double> (c1);
    const double rest2 = 1.0 - static_cast<double> (c2);
    float s1 = toneFilter1.state;
    float s2 = toneFilter2.state;
    const float dry = 1.0f - mix;

    for (int i = 0; i < n; ++i)
    {
        float w = wet[i];
        w = OnePole::stepOutput (w, s1, c1, rest1);
        w = OnePole::stepOutput (w, s2, c2, rest2);
        wet[i] = w;
        // With mix 0.25, a wet sample of 0.8 and a dry one of 0.4 give 0.2 + 0.3 = 0.5.
        samples[i] = mix * w + dry * samples[i];
    }

    // The loop works on local copies; storing them lets the next slice continue without a break.
    toneFilter1.state = s1;
    toneFilter2.state = s2;
}

} // namespace Dunmoor::DSP
