#include "dunmoor/dsp/VoiceFilterLanes.h"

#include "core/dsp/FloatLanes.h"

#include <algorithm>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
    using Lanes = korvane::dsp::FloatLanes;
    constexpr int width = Lanes::size;
    constexpr float tinyState = 1.0e-15f;   // as SallenKeyFilter::flushTinyStates()

    struct OnePoleLanes
    {
        Lanes state, highPass, blend, lowPass;

        // SallenKeyFilter::OnePole::process, lane by lane.
        void process (Lanes G, Lanes v) noexcept
        {
            const Lanes t = G * (v - state);
            lowPass = state + t;
            state = lowPass + t;
            highPass = v - lowPass;
            blend = lowPass + G * highPass;
        }
    };

    struct SectionCoefficients
    {
        Lanes G, alpha0, beta1, beta2, k, inverseK, outputGain;
    };

    // VoiceFilterSection::filterSectionSample, lane by lane: one-poles 0 high-pass, 1 and 2
    // low-pass.
    inline Lanes sectionSample (OnePoleLanes* p, const SectionCoefficients& c, Lanes x) noexcept
    {
        const Lanes f2 = c.beta2 * p[2].state;
        const Lanes f1 = c.beta1 * p[0].state;

        p[1].process (c.G, x);
        const Lanes u = c.alpha0 * (p[1].blend + f2 + f1);
        p[2].process (c.G, u);
        p[0].process (c.G, c.k * p[2].lowPass);

        const Lanes y = Lanes::selectIfNonZero (c.k, c.inverseK * (c.k * p[2].blend), p[2].blend);
        return c.outputGain * y;
    }

    // saturate(), lane by lane.
    inline Lanes saturateLanes (Lanes in) noexcept
    {
        const Lanes x = Lanes::broadcast (0.3f) * in;
        const Lanes q = x * x;
        const Lanes numerator = x * (((q + Lanes::broadcast (378.0f)) * q + Lanes::broadcast (17325.0f)) * q + Lanes::broadcast (135135.0f));
        const Lanes denominator = ((Lanes::broadcast (28.0f) * q + Lanes::broadcast (3150.0f)) * q + Lanes::broadcast (62370.0f)) * q
                                + Lanes::broadcast (135135.0f);
        return numerator / denominator;
    }
}

void VoiceFilterLanes::begin (int samples, int sections) noexcept
{
    numSamples = std::clamp (samples, 0, capacity);
    numSections = std::clamp (sections, 1, maxSections);
    numLanes = 0;
}

int VoiceFilterLanes::addLane() noexcept
{
    return numLanes < maxLanes ? numLanes++ : -1;
}

void VoiceFilterLanes::setInput (int lane, const float* input) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        audio[i][lane] = input[i];
}

void VoiceFilterLanes::setCoefficients (int lane, int subBlock, int section, const VoiceFilterSection& filter) noexcept
{
    auto& c = coefficients[subBlock][section];
    const auto s = filter.getSampleCoefficients();
    c.G[lane] = s.G;
    c.alpha0[lane] = s.alpha0;
    c.beta1[lane] = s.beta1;
    c.beta2[lane] = s.beta2;
    c.k[lane] = s.k;
    c.inverseK[lane] = s.inverseK;
    c.outputGain[lane] = filter.getOutputGain();
}

void VoiceFilterLanes::loadState (int lane, int section, const VoiceFilterSection& filter) noexcept
{
    for (int p = 0; p < numOnePoles; ++p)
    {
        const auto& onePole = filter.getOnePole (p);
        auto& s = states[section][p];
        s.state[lane] = onePole.state;
        s.highPass[lane] = onePole.highPass;
        s.blend[lane] = onePole.blend;
        s.lowPass[lane] = onePole.lowPass;
    }
}

void VoiceFilterLanes::storeState (int lane, int section, VoiceFilterSection& filter) const noexcept
{
    for (int p = 0; p < numOnePoles; ++p)
    {
        auto& onePole = filter.getOnePole (p);
        const auto& s = states[section][p];
        onePole.state = s.state[lane];
        onePole.highPass = s.highPass[lane];
        onePole.blend = s.blend[lane];
        onePole.lowPass = s.lowPass[lane];
    }
}

void VoiceFilterLanes::getOutput (int lane, float* output) const noexcept
{
    for (int i = 0; i < numSamples; ++i)
        output[i] = audio[i][lane];
}

void VoiceFilterLanes::clearUnusedLanes() noexcept
{
    // The rest of the last register runs too: zeros keep it free of NaNs and denormals.
    const int end = std::min (maxLanes, (numLanes + width - 1) / width * width);

    for (int lane = numLanes; lane < end; ++lane)
    {
        for (int i = 0; i < numSamples; ++i)
            audio[i][lane] = 0.0f;

        for (int b = 0; b < getNumSubBlocks(); ++b)
            for (int s = 0; s < numSections; ++s)
                for (auto* field : { coefficients[b][s].G, coefficients[b][s].alpha0, coefficients[b][s].beta1,
                                     coefficients[b][s].beta2, coefficients[b][s].k, coefficients[b][s].inverseK,
                                     coefficients[b][s].outputGain })
                    field[lane] = 0.0f;

        for (int s = 0; s < numSections; ++s)
            for (auto& p : states[s])
                p.state[lane] = p.highPass[lane] = p.blend[lane] = p.lowPass[lane] = 0.0f;
    }
}

template <int numRegisters, int sections>
void VoiceFilterLanes::runWith() noexcept
{
    OnePoleLanes poles[static_cast<size_t> (numRegisters)][static_cast<size_t> (sections)][static_cast<size_t> (numOnePoles)];

    for (int r = 0; r < numRegisters; ++r)
        for (int s = 0; s < sections; ++s)
            for (int p = 0; p < numOnePoles; ++p)
            {
                const auto& from = states[s][p];
                const int o = r * width;
                poles[r][s][p] = { Lanes::load (from.state + o), Lanes::load (from.highPass + o),
                                   Lanes::load (from.blend + o), Lanes::load (from.lowPass + o) };
            }

    const auto tiny = Lanes::broadcast (tinyState);

    for (int b = 0, start = 0; start < numSamples; ++b, start += subBlockSize)
    {
        SectionCoefficients c[static_cast<size_t> (numRegisters)][static_cast<size_t> (sections)];

        for (int r = 0; r < numRegisters; ++r)
            for (int s = 0; s < sections; ++s)
            {
                const auto& from = coefficients[b][s];
                const int o = r * width;
                c[r][s] = { Lanes::load (from.G + o), Lanes::load (from.alpha0 + o), Lanes::load (from.beta1 + o),
                            Lanes::load (from.beta2 + o), Lanes::load (from.k + o), Lanes::load (from.inverseK + o),
                            Lanes::load (from.outputGain + o) };
            }

        const int end = std::min (start + subBlockSize, numSamples);

        for (int i = start; i < end; ++i)
        {
            for (int r = 0; r < numRegisters; ++r)
            {
                auto x = Lanes::load (&audio[i][r * width]);

                for (int s = 0; s < sections; ++s)
                    x = sectionSample (poles[r][s], c[r][s], x);

                saturateLanes (x).store (&audio[i][r * width]);
            }
        }

        for (auto& registerPoles : poles)
            for (auto& sectionPoles : registerPoles)
                for (auto& p : sectionPoles)
                    p.state = Lanes::zeroIfBelow (p.state, Lanes::abs (p.state), tiny);
    }

    for (int r = 0; r < numRegisters; ++r)
        for (int s = 0; s < sections; ++s)
            for (int p = 0; p < numOnePoles; ++p)
            {
                auto& to = states[s][p];
                const int o = r * width;
                const auto& from = poles[r][s][p];
                from.state.store (to.state + o);
                from.highPass.store (to.highPass + o);
                from.blend.store (to.blend + o);
                from.lowPass.store (to.lowPass + o);
            }
}

void VoiceFilterLanes::run() noexcept
{
    if (numLanes == 0 || numSamples == 0)
        return;

    clearUnusedLanes();
    const int registers = (numLanes + width - 1) / width;

    // The register count is a template argument so that every loop over registers unrolls.
    if (numSections == 1)
    {
        switch (registers)
        {
            case 1:  runWith<1, 1>(); break;
            case 2:  runWith<2, 1>(); break;
            case 3:  runWith<3, 1>(); break;
            default: runWith<4, 1>(); break;
        }
    }
    else
    {
        switch (registers)
        {
            case 1:  runWith<1, 2>(); break;
            case 2:  runWith<2, 2>(); break;
            case 3:  runWith<3, 2>(); break;
            default: runWith<4, 2>(); break;
        }
    }
}

} // namespace Dunmoor::DSP
