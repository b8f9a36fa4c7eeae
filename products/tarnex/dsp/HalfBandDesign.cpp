/*
 * Computes the coefficients of an elliptic half-band filter from a stopband attenuation and a
 * transition width. designFor() turns the two into a modulus k, its nome q and an odd order.
 * halfBandOrder() reports that order alone, while designHalfBandCoefficients() sums two series in
 * powers of q for each of its (order - 1) / 2 coefficients.
 */
#include "tarnex/dsp/Downsampler2x.h"

#include "core/xmod/LfoOscBank.h"

#include <cmath>

namespace korvane::ohm::dsp
{

namespace
{
    double power (double base, int exponent) { return LfoOscBank::integerPower (base, exponent); }

    struct Design
    {
        double k, q;
        int order;
    };

    Design designFor (double attenuationDb, double transitionWidth)
    {
        // The width must lie strictly between 0 and 0.5: at 0.5 the tangent and k are 0, and the
        // coefficients later divide by k.
        const double k = std::pow (std::tan ((1.0 - 2.0 * transitionWidth) * M_PI / 4.0), 2.0);
        const double r = std::pow (1.0 - k * k, 0.25);
        const double e = 0.5 * (1.0 - r) / (1.0 + r);
        const double e4 = power (e, 4);
        const double q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));

        double a = std::pow (10.0, -attenuationDb / 10.0);
        a = a / (1.0 - a);
        // 60 dB with a width of 0.1 gives q near 0.0204 and a quotient near 7.81, so 8 here,
        // raised to 9 below: four coefficients.
        int order = static_cast<int> (std::ceil (std::log (a * a / 16.0) / std::log (q)));

        if (order % 2 == 0)
            ++order;

        if (order == 1)
            order = 3;

        return { k, q, order };
    }
}

int halfBandOrder (double attenuationDb, double transitionWidth)
{
    return designFor (attenuationDb, transitionWidth).order;
}

std::vector<double> designHalfBandCoefficients (double attenuationDb, double transitionWidth)
{
    const auto [k, q, order] = designFor (attenuationDb, transitionWidth);
    const int count = (order - 1) / 2;
    std::vector<double> coefficients;
    coefficients.reserve (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
    {
        const double c = i + 1;

        double numerator = 0.0;

        for (int m = 0;; ++m)
        {
            const double term = (m % 2 == 0 ? 1.0 : -1.0) * power (q, m * (m + 1))
                              * std::sin ((2 * m + 1) * c * M_PI / order);
            numerator += term;

            // Negated so that a NaN term ends the loop too.
            if (! (std::abs (term) > 1e-100) || m > 1000)
                break;
        }

        double denominator = 0.0;

        for (int m = 1;; ++m)
        {
            const double term = (m % 2 == 0 ? 1.0 : -1.0) * power (q, m * m) * std::cos (2 * m * c * M_PI / order);
            denominator += term;

            if (! (std::abs (term) > 1e-100) || m > 1000)
                break;
        }

        const double w = std::pow (q, 0.25) * numerator / (denominator + 0.5);
        const double w2 = w * w;
        const double x = std::sqrt ((1.0 - w2 * k) * (1.0 - w2 / k)) / (1.0 + w2);
        coefficients.push_back ((1.0 - x) / (1.0 + x));
    }

    return coefficients;
}

} // namespace korvane::ohm::dsp
