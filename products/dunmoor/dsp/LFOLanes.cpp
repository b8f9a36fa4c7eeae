/*
 * Steps the state of several voices together, one sample at a time, with each value kept in its
 * own array so that neighbouring lanes load as one register. begin() empties the lane list,
 * addLane() fills the arrays in order of arrival, and run() pads the last register, picks the loop
 * built for the register count and fade, and turns the result into one row per lane. The moved-on
 * state goes back into the same arrays, so getState() and getOutput() belong after run() and
 * before the next begin().
 */
#include "dunmoor/dsp/LFOLanes.h"

#include "core/dsp/FloatLanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
    using Lanes = korvane::dsp::FloatLanes;
    constexpr int width = Lanes::size;
    constexpr int tableSize = korvane::Basic_LFO::tableSize;
    constexpr float fullCycle = static_cast<float> (tableSize);
    const float silentTable[1] = { 0.0f };   // what unused lanes read (their phase stays 0)

    // State of one register during a run: element k of each member belongs to lane r * width + k.
    struct LFOLane
    {
        Lanes phase, fadePhase, holdCounter, output, fadeStep, step, holdInterval, smoothing, due;
    };
}

void LFOLanes::begin (int samples) noexcept
{
    // Keeps the sample loop inside blocks and rows: 100 becomes 64, and a negative count becomes
    // 0, which makes run() return at once.
    numSamples = std::clamp (samples, 0, capacity);
    numLanes = 0;
}

int LFOLanes::addLane (const LFO::LaneState& s) noexcept
{
    // The table is read without a test in the sample loop, so a null one is refused here; a
    // refusal leaves numLanes as it was.
    if (numLanes >= maxLanes || s.table == nullptr)
        return -1;

    const int lane = numLanes++;
    tables[lane] = s.table;
    phases[lane] = s.phase;
    fadePhases[lane] = s.fadePhase;
    holdCounters[lane] = s.holdCounter;
    outputs[lane] = s.output;
    fadeSteps[lane] = s.fadeStep;
    steps[lane] = s.step;
    holdIntervals[lane] = s.holdInterval;
    smoothings[lane] = s.smoothing;
    // Cleared here because a run of 0 samples returns before it stores the flags, and an old flag
    // would then still be reported.
    holdsDue[lane] = 0.0f;
    return lane;
}

LFO::LaneState LFOLanes::getState (int lane) const noexcept
{
    return { phases[lane], fadePhases[lane], holdCounters[lane], outputs[lane],
             fadeSteps[lane], steps[lane], holdIntervals[lane], smoothings[lane], tables[lane] };
}

void LFOLanes::getOutput (int lane, float* output) const noexcept
{
    korvane::dsp::copySamples (output, rows[lane], numSamples);
}

template <int numRegisters, bool fading>
void LFOLanes::runWith() noexcept
{
    LFOLane lanes[static_cast<size_t> (numRegisters)];

    for (int r = 0; r < numRegisters; ++r)
    {
        const int at = r * width;
        lanes[r] = { Lanes::load (phases + at), Lanes::load (fadePhases + at), Lanes::load (holdCounters + at),
                     Lanes::load (outputs + at), Lanes::load (fadeSteps + at), Lanes::load (steps + at),
                     Lanes::load (holdIntervals + at), Lanes::load (smoothings + at), Lanes::broadcast (0.0f) };
    }

    const auto full = Lanes::broadcast (fullCycle);
    const auto zero = Lanes::broadcast (0.0f);
    const auto one = Lanes::broadcast (1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        for (int r = 0; r < numRegisters; ++r)
        {
            auto& l = lanes[r];

            // LFO::nextSample, lane by lane.
            if constexpr (fading)
            {
                const auto faded = l.fadePhase + l.fadeStep;
                const auto fadeTarget = Lanes::select (Lanes::lessThan (faded, full), faded, full);   // std::min (full, faded)
                // A lane already at the full cycle keeps its value; the others are capped there,
                // so a fade ends on exactly the value that run() tests for.
                l.fadePhase = Lanes::select (Lanes::lessThan (l.fadePhase, full), fadeTarget, l.fadePhase);
            }

            l.phase = l.phase + l.step;
            l.holdCounter = l.holdCounter + l.step;
            // The phase restarts at 0 and drops the overshoot: 65530 plus a step of 10 gives 0,
            // not 4.
            l.phase = Lanes::select (Lanes::greaterOrEqual (l.phase, full), zero, l.phase);

            const auto holdEnds = Lanes::greaterOrEqual (l.holdCounter, l.holdInterval);
            // The flag stays at 1 once set, however often the counter restarts within the block.
            l.due = Lanes::select (holdEnds, one, l.due);
            l.holdCounter = Lanes::select (holdEnds, zero, l.holdCounter);

            // Faded in, f is exactly 1 and so is its cube: the product below is the table value.
            const auto f = fading ? l.fadePhase / full : one;
            const auto gain = fading ? f * f * f : one;

            alignas (16) std::int32_t index[width];
            alignas (16) float read[width];
            l.phase.storeTruncated (index);

            for (int k = 0; k < width; ++k)
                read[k] = tables[r * width + k][std::clamp (index[k], 0, tableSize - 1)];

            const auto value = gain * Lanes::load (read);
            // One-pole step towards the value: output 0.2, value 1.0 and smoothing 0.25 give 0.4.
            l.output = Lanes::select (Lanes::notEqual (value, l.output), l.output + (value - l.output) * l.smoothing, l.output);
            l.output.store (&blocks[i][r * width]);
        }
    }

    for (int r = 0; r < numRegisters; ++r)
    {
        const int at = r * width;
        lanes[r].phase.store (phases + at);
        lanes[r].fadePhase.store (fadePhases + at);
        lanes[r].holdCounter.store (holdCounters + at);
        lanes[r].output.store (outputs + at);
        lanes[r].due.store (holdsDue + at);
    }
}

void LFOLanes::run() noexcept
{
    if (numLanes == 0 || numSamples == 0)
        return;

    // The rest of the last register runs on zeros, reading a silent table.
    const int registers = (numLanes + width - 1) / width;

    // Five lanes need two registers, so lanes 5 to 7 are padded.
    for (int lane = numLanes; lane < registers * width; ++lane)
    {
        tables[lane] = silentTable;
        phases[lane] = fadePhases[lane] = holdCounters[lane] = outputs[lane] = 0.0f;
        fadeSteps[lane] = steps[lane] = smoothings[lane] = holdsDue[lane] = 0.0f;
        // Must be above 0: the padded counter stays at 0 and would reach an interval of 0 on every
        // sample.
        holdIntervals[lane] = 1.0f;
    }

    // Once every lane has faded in (the fade ends exactly on a full cycle), the fade is left out.
    bool fading = false;

    // One lane still fading sends all of them through the fading loop, where finished lanes get a
    // gain of 1.
    for (int lane = 0; lane < numLanes; ++lane)
        fading = fading || ! (fadePhases[lane] == fullCycle);

    // The key joins both choices: two registers with a fade give 2 * 2 + 1 = 5.
    switch (registers * 2 + (fading ? 1 : 0))
    {
        case 2:  runWith<1, false>(); break;
        case 3:  runWith<1, true>(); break;
        case 4:  runWith<2, false>(); break;
        case 5:  runWith<2, true>(); break;
        case 6:  runWith<3, false>(); break;
        case 7:  runWith<3, true>(); break;
        case 8:  runWith<4, false>(); break;
        default: runWith<4, true>(); break;
    }

    korvane::dsp::lanesToRows (&blocks[0][0], maxLanes, &rows[0][0], capacity, registers * width, numSamples);
}

} // namespace Dunmoor::DSP
