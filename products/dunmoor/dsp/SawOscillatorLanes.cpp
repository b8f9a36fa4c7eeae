/*
 * Renders the three saw oscillators of up to sixteen voices, one voice per SIMD lane. Voice values
 * are scattered into states, run() zero-fills the last register and picks a loop compiled for the
 * register count, and runWith() works on local copies, writing samples by time into outputs and
 * the advanced phases back into states. The samples are then transposed into rows, where
 * getOutput() finds each voice's block. begin() has to come first, because it sets the sample
 * count and frees the lanes.
 */
#include "dunmoor/dsp/SawOscillatorLanes.h"

#include "core/dsp/FloatLanes.h"

#include <algorithm>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
    using Lanes = korvane::dsp::FloatLanes;
    constexpr int width = Lanes::size;

    struct SawLanes
    {
        Lanes phase, dt, gain, sawValue;
    };

    // The stage's polyBlep (t, dt), lane by lane. The divisions run only when some lane is
    // next to a wrap, which is rare at bass pitches.
    inline Lanes polyBlep (Lanes t, Lanes dt, Lanes one, Lanes two) noexcept
    {
        // With dt = 0.01, t = 0.005 gives x1 = 0.5 and a correction of -0.25, while t = 0.995
        // gives x2 = -0.5 and +0.25. Other phases get 0.
        const auto rising = Lanes::lessThan (t, dt);
        const auto falling = Lanes::greaterThan (t, one - dt);

        if (! (rising | falling).any())
            return Lanes::broadcast (0.0f);

        // Once one lane needs the correction, all lanes go through both divisions. The select
        // discards the results of the others, including unused lanes, whose dt is 0.
        const auto x1 = t / dt;
        const auto before = two * x1 - x1 * x1 - one;
        const auto x2 = (t - one) / dt;
        const auto after = x2 * x2 + two * x2 + one;
        return Lanes::select (rising, before, Lanes::select (falling, after, Lanes::broadcast (0.0f)));
    }

    // The stage's wrapDown (t): t > 1 ? t - floor (t) : t. Wraps are rare, so is the floor.
    inline Lanes wrapDown (Lanes t, Lanes one) noexcept
    {
        // A phase of exactly 1 is kept; 1.003 becomes 0.003.
        const auto wraps = Lanes::greaterThan (t, one);
        return wraps.any() ? Lanes::select (wraps, t - Lanes::floor (t), t) : t;
    }
}

void SawOscillatorLanes::begin (int samples) noexcept
{
    // The clamp keeps the sample loops inside outputs and rows. States are not cleared here, so
    // each lane taken needs all its oscillators set again.
    numSamples = std::clamp (samples, 0, capacity);
    numLanes = 0;
}

int SawOscillatorLanes::addLane() noexcept
{
    return numLanes < maxLanes ? numLanes++ : -1;
}

void SawOscillatorLanes::setOscillator (int lane, int index, const Oscillator& o) noexcept
{
    auto& s = states[index];
    s.phase[lane] = o.phase;
    s.dt[lane] = o.dt;
    s.gain[lane] = o.gain;
    s.sawValue[lane] = o.sawValue;
}

SawOscillatorLanes::Oscillator SawOscillatorLanes::getOscillator (int lane, int index) const noexcept
{
    const auto& s = states[index];
    return { s.phase[lane], s.dt[lane], s.gain[lane], s.sawValue[lane] };
}

void SawOscillatorLanes::getOutput (int lane, int index, float* output) const noexcept
{
    korvane::dsp::copySamples (output, rows[index][lane], numSamples);
}

template <int numRegisters>
void SawOscillatorLanes::runWith() noexcept
{
    SawLanes saws[static_cast<size_t> (numRegisters)][static_cast<size_t> (numOscillators)];

    for (int r = 0; r < numRegisters; ++r)
        for (int o = 0; o < numOscillators; ++o)
        {
            const auto& s = states[o];
            const int at = r * width;
            saws[r][o] = { Lanes::load (s.phase + at), Lanes::load (s.dt + at), Lanes::load (s.gain + at), Lanes::load (s.sawValue + at) };
        }

    const auto one = Lanes::broadcast (1.0f);
    const auto two = Lanes::broadcast (2.0f);

    for (int i = 0; i < numSamples; ++i)
        for (int r = 0; r < numRegisters; ++r)
            for (int o = 0; o < numOscillators; ++o)
            {
                auto& saw = saws[r][o];
                const auto t = saw.phase;
                // The value is kept before the gain. At t = 0.25, away from a wrap, it is -(0.5 -
                // 1) = 0.5.
                saw.sawValue = -((two * t - one) - polyBlep (t, saw.dt, one, two));
                (saw.gain * saw.sawValue).store (&outputs[o][i][r * width]);
                // Stepping after the output leaves the phase of the next run's first sample in the
                // state.
                saw.phase = wrapDown (t + saw.dt, one);
            }

    for (int r = 0; r < numRegisters; ++r)
        for (int o = 0; o < numOscillators; ++o)
        {
            auto& s = states[o];
            const int at = r * width;
            // The loop changes only the phase and the last value, so dt and gain need no storing.
            saws[r][o].phase.store (s.phase + at);
            saws[r][o].sawValue.store (s.sawValue + at);
        }
}

void SawOscillatorLanes::run() noexcept
{
    if (numLanes == 0 || numSamples == 0)
        return;

    // The rest of the last register runs on zeros (no step, no gain): never NaN or denormal.
    const int registers = (numLanes + width - 1) / width;

    // Five voices need (5 + 3) / 4 = 2 registers, so lanes 5 to 7 are zeroed.
    for (int lane = numLanes; lane < registers * width; ++lane)
        for (int o = 0; o < numOscillators; ++o)
            setOscillator (lane, o, {});

    switch (registers)
    {
        case 1:  runWith<1>(); break;
        case 2:  runWith<2>(); break;
        case 3:  runWith<3>(); break;
        default: runWith<4>(); break;
    }

    for (int o = 0; o < numOscillators; ++o)
        korvane::dsp::lanesToRows (&outputs[o][0][0], maxLanes, &rows[o][0][0], capacity, registers * width, numSamples);
}

} // namespace Dunmoor::DSP
