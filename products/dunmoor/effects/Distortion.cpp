#include "dunmoor/effects/Distortion.h"

#include <algorithm>

namespace Dunmoor::DSP
{

namespace
{
constexpr double pi = 3.14159265358979323846;
} // namespace

float Distortion::maximumToneCoefficient() noexcept
{
    return static_cast<float> (pi * 20000.0 / 44100.0);
}

void Distortion::prepareToPlay (float newSampleRate, int newBlockSize)
{
    blockSize = std::max (newBlockSize, 1);
    sampleRate = newSampleRate;

    waveshaper.prepare (sampleRate);

    toneFilter1.sampleRate = sampleRate;
    toneFilter2.sampleRate = sampleRate;
    updateToneCoefficients();

    driveBuffer.assign (static_cast<size_t> (blockSize), driveValue);
    wetBuffer.assign (static_cast<size_t> (blockSize), 0.0f);
}

void Distortion::setDrive (float drive) noexcept
{
    driveValue = drive;
    std::fill (driveBuffer.begin(), driveBuffer.end(), drive);
}

void Distortion::setToneFrequency (float hz) noexcept
{
    toneHz = hz;
    updateToneCoefficients();
}

void Distortion::updateToneCoefficients() noexcept
{
    // pi * f / fs exceeds the stable range of the one-pole below about 31.4 kHz.
    for (auto* filter : { &toneFilter1, &toneFilter2 })
    {
        const auto c = static_cast<float> (pi * static_cast<double> (toneHz) / static_cast<double> (filter->sampleRate));
        filter->coefficient = std::clamp (c, 0.0f, maximumToneCoefficient());
    }
}

void Distortion::resetFilterStates() noexcept
{
    toneFilter1.state = 0.0f;
    toneFilter2.state = 0.0f;
    waveshaper.reset();
}

Waveshaper::Curve Distortion::curve() const noexcept
{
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

    const int slice = std::min (blockSize, Waveshaper::capacity);

    for (int done = 0; done < n; done += slice)
        processSlice (samples + done, std::min (slice, n - done));
}

void Distortion::processSlice (float* samples, int n) noexcept
{
    float* wet = wetBuffer.data();
    waveshaper.process (samples, curve(), driveBuffer.data(), wet, n);

    const float c1 = toneFilter1.coefficient;
    const float c2 = toneFilter2.coefficient;
    const double rest1 = 1.0 - static_cast<double> (c1);
    const double rest2 = 1.0 - static_cast<double> (c2);
    float s1 = toneFilter1.state;
    float s2 = toneFilter2.state;
    const float dry = 1.0f - mix;

    for (int i = 0; i < n; ++i)
    {
        float w = wet[i];
        w = c1 * w + static_cast<float> (rest1 * static_cast<double> (s1));
        s1 = w;
        w = c2 * w + static_cast<float> (rest2 * static_cast<double> (s2));
        s2 = w;
        wet[i] = w;
        samples[i] = mix * w + dry * samples[i];
    }

    toneFilter1.state = s1;
    toneFilter2.state = s2;
}

} // namespace Dunmoor::DSP
