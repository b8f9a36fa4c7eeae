/*
 * Runs the low-pass filters of up to sixteen voices side by side, one voice per SIMD lane. Inputs
 * wait in rows, coefficients per sub-block and section, and one-pole states per section. run()
 * zeroes the unused lanes, transposes rows into audio, filters and saturates audio in place, and
 * transposes it back into rows for getOutput(). begin() fixes the sample and section counts that
 * the later calls rely on, and storeState() returns the advanced states after run().
 */
#include "dunmoor/dsp/VoiceFilterLanes.h"

#include "core/dsp/FloatLanes.h"
#include "core/dsp/OnePoles.h"

#include <algorithm>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
    using Lanes = korvane::dsp::FloatLanes;
    constexpr int width = Lanes::size;
    constexpr float tinyState = 1.0e-15f;   // as SallenKeyFilter::flushTinyStates()

    // What a one-pole leaves besides its state; only the last sample's is kept.
    struct OnePoleOutputs
    {
        Lanes highPass, blend, lowPass;
    };

    // SallenKeyFilter::OnePole::process, lane by lane.
    inline Lanes onePole (Lanes G, Lanes v, Lanes& state, OnePoleOutputs& out) noexcept
    {
        return korvane::dsp::trapezoidalOnePoleStep (G, v, state, out.lowPass, out.highPass, out.blend);
    }

    // VoiceFilterSection::filterSectionSample, lane by lane: one-poles 0 high-pass, 1 and 2
    // low-pass. The coefficients are read from memory where they are used: the registers are
    // kept for the states of the interleaved chains.
    inline Lanes sectionSample (Lanes* state, OnePoleOutputs* out, const float* G, const float* alpha0, const float* beta1,
                                const float* beta2, const float* k, const float* inverseK, const float* outputGain, Lanes x) noexcept
    {
        const Lanes g = Lanes::load (G);
        // Both feedback terms must be read before the one-poles below step their states: they use
        // what the previous sample left in state[2] and state[0].
        const Lanes f2 = Lanes::load (beta2) * state[2];
        const Lanes f1 = Lanes::load (beta1) * state[0];

        const Lanes blend1 = onePole (g, x, state[1], out[1]);
        const Lanes u = Lanes::load (alpha0) * (blend1 + f2 + f1);
        const Lanes blend2 = onePole (g, u, state[2], out[2]);
        const Lanes kk = Lanes::load (k);
        // The return value is not needed here. The call advances state[0], which feeds f1 at the
        // next sample, and fills out[0].
        onePole (g, kk * out[2].lowPass, state[0], out[0]);

        // Where k is 0, scaling by k and back could not recover blend2, so the lane takes it
        // directly. The grouping of the products matters too: another order could round
        // differently and break the bit-for-bit match with the scalar filter.
        const Lanes y = Lanes::selectIfNonZero (kk, Lanes::load (inverseK) * (kk * blend2), blend2);
        return Lanes::load (outputGain) * y;
    }

    // saturate(), lane by lane.
    inline Lanes saturateLanes (Lanes in) noexcept
    {
        // A rational approximation of tanh (0.3 * in): an input of 1 gives about 0.291. The
        // denominator is at least 135135, so the division cannot hit zero. The result is not
        // clamped; for very large x the ratio approaches x / 28.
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
    // The sample count bounds the row copies, so it has to be set before setInput(). The section
    // count is held to 1 or 2, the two cases run() has loops for.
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
    // The row is also where run() leaves the output, so the input has to be set again for each
    // run.
    korvane::dsp::copySamples (rows[lane], input, numSamples);
}

void VoiceFilterLanes::setCoefficients (int lane, int subBlock, int section, const VoiceFilterSection& filter) noexcept
{
    // The section is read as it stands now. With several sub-blocks, each one's values must be
    // copied before the section is updated for the next.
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
        // The filter loop starts from the state alone. These three are loaded so that storeState()
        // hands back the old values if run() returns early for an empty block.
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
        // The counterpart of loadState(): it writes back the integrator state and the outputs of
        // the last sample, so the voice's own filter can carry on from there.
        onePole.state = s.state[lane];
        onePole.highPass = s.highPass[lane];
        onePole.blend = s.blend[lane];
        onePole.lowPass = s.lowPass[lane];
    }
}

void VoiceFilterLanes::getOutput (int lane, float* output) const noexcept
{
    korvane::dsp::copySamples (output, rows[lane], numSamples);
}

void VoiceFilterLanes::clearUnusedLanes() noexcept
{
    // The rest of the last register runs too: zeros keep it free of NaNs and denormals.
    const int end = std::min (maxLanes, (numLanes + width - 1) / width * width);

    // With five voices, end is (5 + 3) / 4 * 4 = 8, so lanes 5 to 7 are cleared.
    for (int lane = numLanes; lane < end; ++lane)
    {
        std::fill (rows[lane], rows[lane] + numSamples, 0.0f);

        // Only the sub-blocks and sections this run reads are cleared; the rest may hold values of
        // earlier runs.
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
    Lanes state[static_cast<size_t> (numRegisters)][static_cast<size_t> (sections)][static_cast<size_t> (numOnePoles)];

    for (int r = 0; r < numRegisters; ++r)
        for (int s = 0; s < sections; ++s)
            for (int p = 0; p < numOnePoles; ++p)
                state[r][s][p] = Lanes::load (states[s][p].state + r * width);

    const auto tiny = Lanes::broadcast (tinyState);

    // b picks the coefficients and start the samples. A run of 20 samples has sub-blocks starting
    // at 0, 8 and 16, the last one 4 samples long.
    for (int b = 0, start = 0; start < numSamples; ++b, start += subBlockSize)
    {
        const int end = std::min (start + subBlockSize, numSamples);

        for (int i = start; i < end; ++i)
        {
            for (int r = 0; r < numRegisters; ++r)
            {
                const int o = r * width;
                auto x = Lanes::load (&audio[i][o]);

                // The sections are in series: x leaves one and enters the next within the same
                // sample.
                for (int s = 0; s < sections; ++s)
                {
                    const auto& c = coefficients[b][s];
                    OnePoleOutputs out[numOnePoles];
                    x = sectionSample (state[r][s], out, c.G + o, c.alpha0 + o, c.beta1 + o, c.beta2 + o, c.k + o,
                                       c.inverseK + o, c.outputGain + o, x);

                    // Earlier samples' outputs would be overwritten anyway, so only the last
                    // sample's reach memory.
                    if (i == numSamples - 1)
                        for (int p = 0; p < numOnePoles; ++p)
                        {
                            out[p].highPass.store (states[s][p].highPass + o);
                            out[p].blend.store (states[s][p].blend + o);
                            out[p].lowPass.store (states[s][p].lowPass + o);
                        }
                }

                // Saturation comes once, after the last section, and is not part of the feedback
                // or the stored states.
                saturateLanes (x).store (&audio[i][o]);
            }
        }

        // States with a magnitude below tinyState become 0. Doing this at another interval than
        // the scalar stage could change the output bits.
        for (auto& registerStates : state)
            for (auto& sectionStates : registerStates)
                for (auto& p : sectionStates)
                    p = Lanes::zeroIfBelow (p, Lanes::abs (p), tiny);
    }

    for (int r = 0; r < numRegisters; ++r)
        for (int s = 0; s < sections; ++s)
            for (int p = 0; p < numOnePoles; ++p)
                state[r][s][p].store (states[s][p].state + r * width);
}

void VoiceFilterLanes::run() noexcept
{
    if (numLanes == 0 || numSamples == 0)
        return;

    // This has to precede the transposition, which also reads the rows of the unused lanes.
    clearUnusedLanes();
    const int registers = (numLanes + width - 1) / width;
    korvane::dsp::rowsToLanes (&rows[0][0], capacity, &audio[0][0], maxLanes, registers * width, numSamples);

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

    // Replaces the inputs in rows with the filtered samples, one contiguous row per voice.
    korvane::dsp::lanesToRows (&audio[0][0], maxLanes, &rows[0][0], capacity, registers * width, numSamples);
}

} // namespace Dunmoor::DSP
