#include "tarnex/parameters/RangeCurves.h"

#include <algorithm>
#include <cmath>

namespace Tarnex::Curves
{

namespace
{
    constexpr double ln16 = 2.772588722239781;
    constexpr double ln64 = 4.1588830833596715;
    constexpr double ln100 = 4.605170185988092;
    constexpr double ln1000 = 6.907755278982138;
    constexpr double ln4096 = 8.317766166719343;
    constexpr double ln65536 = 11.090354888959125;
}

float power16From0to1 (float, float end, float n)
{
    return static_cast<float> (end * (std::exp (n * ln16) - 1.0) / 15.0);
}

float power16To0to1 (float, float end, float v)
{
    return static_cast<float> (std::log (15.0f * v / end + 1.0f) / ln16);
}

float logFrom0to1 (float start, float end, float n)
{
    if (n <= 0.0f)
        return start;

    if (n >= 1.0f)
        return end;

    const float value = std::exp (std::log (start) + n * (std::log (end) - std::log (start)));
    return std::clamp (value, start, end);
}

float logTo0to1 (float start, float end, float v)
{
    const float n = (std::log (v) - std::log (start)) / (std::log (end) - std::log (start));
    return std::clamp (n, 0.0f, 1.0f);
}

float octaveFrom0to1 (float, float, float n)
{
    return static_cast<float> (std::exp2 (14.0 * static_cast<double> (n) - 6.0));
}

float octaveTo0to1 (float, float, float v)
{
    return static_cast<float> ((std::log2 (static_cast<double> (v)) + 6.0) / 14.0);
}

float decadeFrom0to1 (float start, float end, float n)
{
    return std::min (static_cast<float> (start * std::exp (n * ln100)), end);
}

float decadeTo0to1 (float start, float, float v)
{
    return static_cast<float> (std::log (v / start) / ln100);
}

float cutoffFrom0to1 (float start, float end, float n)
{
    return std::min (static_cast<float> (start * std::exp (n * ln1000)), end);
}

float cutoffTo0to1 (float start, float, float v)
{
    return static_cast<float> (std::log (v / start) / ln1000);
}

float delayTimeFrom0to1 (float, float, float n)
{
    return static_cast<float> (std::exp (n * ln64) / 32.0);
}

float delayTimeTo0to1 (float, float, float v)
{
    return static_cast<float> (std::log (32.0f * v) / ln64);
}

float power65536From0to1 (float, float end, float n)
{
    return static_cast<float> (end * (std::exp (n * ln65536) - 1.0) / 65535.0);
}

float power65536To0to1 (float, float end, float v)
{
    return static_cast<float> (std::log (65535.0f * v / end + 1.0f) / ln65536);
}

float power4096From0to1 (float, float, float n)
{
    return static_cast<float> (256.0 * (std::exp (n * ln4096) - 1.0) / 4095.0);
}

float power4096To0to1 (float, float, float v)
{
    return static_cast<float> (std::log (4095.0f * v / 256.0f + 1.0f) / ln4096);
}

float bipolarFrom0to1 (float, float, float n)
{
    return 2.0f * n - 1.0f;
}

float bipolarTo0to1 (float, float, float v)
{
    return (v + 1.0f) / 2.0f;
}

juce::NormalisableRange<float> makeRange (float start, float end, Remap from0to1, Remap to0to1)
{
    return { start, end, from0to1, to0to1 };
}

float skewForCentre (float start, float end, float centre)
{
    return std::log (0.5f) / std::log ((centre - start) / (end - start));
}

} // namespace Tarnex::Curves
