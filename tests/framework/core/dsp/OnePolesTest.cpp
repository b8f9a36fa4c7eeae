#include "core/dsp/OnePoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using korvane::dsp::OnePoleLowPass;

constexpr double twoPi = 6.283185307179586476925;
constexpr float sampleRate = 48000.0f;

/** The steady-state peak a low-pass puts out for a unit sine at hz (DC for hz = 0). */
float gainAt (float hz, const std::function<float (float)>& step)
{
    float peak = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        const auto x = hz == 0.0f ? 1.0f : static_cast<float> (std::sin (twoPi * hz * n / sampleRate));
        const float y = step (x);

        if (n >= 24000)
            peak = std::max (peak, std::abs (y));
    }

    return peak;
}

} // namespace

TEST (OnePoles, EveryLowPassFormPassesDcAndAttenuatesAnOctaveAboveItsCutoffByHalf)
{
    // c = 1 - e^(-2 pi fc / fs): each written form is the same filter.
    const float cutoff = 500.0f;
    const auto c = static_cast<float> (1.0 - std::exp (-twoPi * cutoff / sampleRate));
    const double rest = 1.0 - static_cast<double> (c);

    struct Form { const char* name; std::function<std::function<float (float)>()> make; };
    const Form forms[] = {
        { "output", [=] { return [=, y = 0.0f] (float x) mutable { return OnePoleLowPass::stepOutput (x, y, c, rest); }; } },
        { "scaled", [=] { return [=, s = 0.0f] (float x) mutable { const float y = c * s; OnePoleLowPass::stepScaled (x, s, c); return y; }; } },
        { "scaled after output", [=] { return [=, s = 0.0f] (float x) mutable {
              const float y = c * s;
              OnePoleLowPass::stepScaledAfterOutput (x, s, y);
              return y; }; } },
    };

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        EXPECT_NEAR (gainAt (0.0f, form.make()), 1.0f, 1.0e-4f);
        EXPECT_NEAR (gainAt (cutoff, form.make()), std::sqrt (0.5f), 0.02f);
        // Well above the cutoff a one-pole falls 6 dB an octave.
        EXPECT_NEAR (gainAt (4.0f * cutoff, form.make()) / gainAt (8.0f * cutoff, form.make()), 2.0f, 0.1f);
    }
}

TEST (OnePoles, TrapezoidalOnePoleSplitsItsInputIntoLowAndHighPass)
{
    korvane::dsp::TrapezoidalOnePole pole;
    const double g = std::tan (twoPi * 0.5 * 1000.0 / sampleRate);
    pole.G = static_cast<float> (g / (1.0 + g));

    float lowPeak = 0.0f, highPeak = 0.0f;

    for (int n = 0; n < 48000; ++n)
    {
        const auto x = static_cast<float> (std::sin (twoPi * 1000.0 * n / sampleRate));
        pole.process (x);
        EXPECT_NEAR (pole.lowPass + pole.highPass, x, 1.0e-6f);
        EXPECT_FLOAT_EQ (pole.blend, pole.lowPass + pole.G * pole.highPass);

        if (n >= 24000)
            lowPeak = std::max (lowPeak, std::abs (pole.lowPass)), highPeak = std::max (highPeak, std::abs (pole.highPass));
    }

    // At the pre-warped cutoff both halves are 3 dB down.
    EXPECT_NEAR (lowPeak, std::sqrt (0.5f), 1.0e-3f);
    EXPECT_NEAR (highPeak, std::sqrt (0.5f), 1.0e-3f);
}

TEST (OnePoles, FirstOrderSectionRunsItsTransferFunctionAndResets)
{
    // The bilinear one-pole low-pass at fs / 4: b0 = b1 = 1/2, a1 = 0, so y[n] = (x[n] + x[n-1]) / 2.
    korvane::dsp::FirstOrderSection section;
    const float raw[] = { 0.5f, 0.5f, 0.0f };
    section.setCoefficients (raw);

    EXPECT_FLOAT_EQ (section.process (1.0f), 0.5f);
    EXPECT_FLOAT_EQ (section.process (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (section.process (-1.0f), 0.0f);   // Nyquist cancels

    section.reset();
    EXPECT_FLOAT_EQ (section.process (0.0f), 0.0f);

    // With feedback: a pole at 0.5 gives a geometric impulse response.
    const float feedback[] = { 1.0f, 0.0f, -0.5f };
    section.setCoefficients (feedback);
    section.reset();
    float expected = 1.0f;

    for (int n = 0; n < 10; ++n, expected *= 0.5f)
        EXPECT_FLOAT_EQ (section.process (n == 0 ? 1.0f : 0.0f), expected) << "sample " << n;
}
