/*
 * Plays one note by reading its sample with one or more heads, the extra ones detuned for the
 * ensemble effect. start() fixes the sample, the base speed and the heads' gains, and setPitch()
 * may change the speeds while the note sounds. render() takes the envelope in segments and has
 * every head play the same segment through renderHead(), which splits it where the sample ends or
 * loops. The inner loops add to the bus rather than overwrite it, so the caller clears it first.
 * The voice ends with its envelope, or when no head has anything left to read.
 */
#include "velotone/engine/Voice.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>

namespace velotone
{
namespace
{
    constexpr float ensembleDetuneCents = 18.0f;
    constexpr float ensembleSideGain = 0.7f;

    /** The gain of one envelope segment: constant, a straight line, or a recurrence
        (the release); the first two keep the sample loop free of a carried dependency. */
    enum class GainShape
    {
        constant,
        linear,
        recurrence
    };

    constexpr double fixedOne = 4294967296.0; // positions in 32.32 fixed point

    /** Asks for the cache line some way ahead of a read position. The address is made with
        integer arithmetic: it may lie past the sample, which a prefetch never faults on. */
    inline void prefetchAhead (const float* at) noexcept
    {
        constexpr std::uintptr_t distance = 384 * sizeof (float);
        __builtin_prefetch (reinterpret_cast<const void*> (reinterpret_cast<std::uintptr_t> (at) + distance));
    }

    template <GainShape shape, int channels>
    inline void addInterpolated (const float* const* data, double& position, double increment, float* const* out,
                                 int count, float& gain, float multiplier, float step) noexcept
    {
        // Fixed point keeps the carried dependency to one integer add per sample.
        auto p = static_cast<std::int64_t> (std::llround (position * fixedOne));
        const auto delta = static_cast<std::int64_t> (std::llround (increment * fixedOne));
        const float g0 = gain;
        float g = gain;
        // The sample data and the bus never overlap, which lets the loop be vectorised. For mono
        // the second pointers repeat the first and go unused.
        const float* __restrict d0 = data[0];
        const float* __restrict d1 = channels == 2 ? data[1] : data[0];
        float* __restrict o0 = out[0];
        float* __restrict o1 = out[channels == 2 ? 1 : 0];

        for (int k = 0; k < count; ++k)
        {
            // The upper half is the frame and the lower half the fraction: 1.5 gives frame 1 and
            // 0.5. The shift rounds down, so a position just below zero reads guard frame -1.
            const auto i = static_cast<int> (p >> 32);
            const auto f = static_cast<float> (static_cast<std::uint32_t> (p)) * static_cast<float> (1.0 / fixedOne);

            // Many voices stream at once, more than the hardware follows by itself.
            if ((k & 15) == 0)
            {
                prefetchAhead (d0 + i);
                if constexpr (channels == 2)
                    prefetchAhead (d1 + i);
            }
            const float level = shape == GainShape::constant ? g0
                              : shape == GainShape::linear   ? g0 + static_cast<float> (k) * step
                                                             : g;

            const float a0 = d0[i];
            o0[k] += (a0 + f * (d0[i + 1] - a0)) * level;

            if constexpr (channels == 2)
            {
                const float a1 = d1[i];
                o1[k] += (a1 + f * (d1[i + 1] - a1)) * level;
            }

            if constexpr (shape == GainShape::recurrence)
                g = g * multiplier + step;

            p += delta;
        }

        // Position and gain go back to the caller, so that the next piece, perhaps after a loop
        // wrap, goes on without a jump.
        position = static_cast<double> (p) / fixedOne;
        gain = shape == GainShape::constant ? g0 : shape == GainShape::linear ? g0 + static_cast<float> (count) * step : g;
    }

    template <int channels>
    inline void addInterpolated (const float* const* data, double& position, double increment, float* const* out,
                                 int count, float& gain, float multiplier, float step) noexcept
    {
        // The multiplier is tested first because the recurrence also applies the step, while the
        // linear form would ignore the multiplier.
        if (multiplier != 1.0f)
            addInterpolated<GainShape::recurrence, channels> (data, position, increment, out, count, gain, multiplier, step);
        else if (step != 0.0f)
            addInterpolated<GainShape::linear, channels> (data, position, increment, out, count, gain, multiplier, step);
        else
            addInterpolated<GainShape::constant, channels> (data, position, increment, out, count, gain, multiplier, step);
    }
} // namespace

void Voice::start (const StartInfo& info) noexcept
{
    instrument = info.instrument;
    // The voice holds plain pointers and owns nothing; the engine delays its acknowledgement while
    // an active voice plays a replaced instrument.
    sample = info.zone->sample.get();
    layer = info.layer;
    note = info.note;
    age = info.age;
    reverse = info.reverse;
    sustained = false;
    // Squaring makes soft strokes quieter than a straight line would: velocity 64 gives about
    // 0.25.
    velocityGain = info.velocity * info.velocity;

    const auto semitones = static_cast<double> (info.note - info.zone->rootKey) + info.zone->tuneCents / 100.0;
    // Frames to move per output sample: an octave above the root key gives 2 at equal rates, and a
    // 22050 Hz sample played at 44100 Hz halves the result.
    baseIncrement = std::exp2 (semitones / 12.0) * sample->sampleRate / info.outputRate;

    // The number of heads stays fixed for the note, so a note started without ensemble remains
    // single when the amount is raised later.
    headCount = info.ensembleAmount > 0.0f ? maxHeads : 1;
    const auto sideGain = ensembleSideGain * info.ensembleAmount;
    // Keeps the heads' gains adding up to 1. With three heads at full amount the side gain is 0.7,
    // so the centre gets about 0.417 and each side 0.292.
    const auto norm = 1.0f / (1.0f + static_cast<float> (headCount - 1) * sideGain);

    for (int h = 0; h < headCount; ++h)
    {
        auto& head = heads[static_cast<std::size_t> (h)];
        head.position = reverse ? static_cast<double> (sample->numFrames) - 1.0 : 0.0;
        head.gain = (h == 0 ? 1.0f : sideGain) * norm;
        head.ended = false;
    }

    envelope.setSampleRate (info.outputRate);
    envelope.start (info.attackSeconds);
    // Needs the direction, base speed and head count set above.
    setPitch (1.0f, info.ensembleAmount);
}

void Voice::setPitch (float tuneFactor, float ensembleAmount) noexcept
{
    const auto spread = ensembleAmount > 0.0f ? std::exp2 (ensembleDetuneCents * ensembleAmount / 1200.0f) : 1.0f;
    // The side heads are detuned by equal intervals up and down; at full amount the ratio is
    // 2^(18/1200), about 1.0105.
    const double factors[maxHeads] { 1.0, spread, 1.0 / spread };
    const double direction = reverse ? -1.0 : 1.0;

    for (int h = 0; h < headCount; ++h)
        heads[static_cast<std::size_t> (h)].increment = direction * baseIncrement * tuneFactor * factors[h];
}

bool Voice::renderHead (Head& head, float* const* bus, int offset, const AmpEnvelope::Segment& segment) noexcept
{
    // Gain and step are scaled alike, so a release recurrence keeps its shape at any velocity.
    const auto scale = velocityGain * head.gain;
    float gain = segment.gain * scale;
    const float step = segment.increment * scale;
    const bool stereo = sample->numChannels == 2;
    float* out[2] { bus[static_cast<int> (stereo ? BusChannel::left : BusChannel::mono)] + offset,
                    bus[static_cast<int> (BusChannel::right)] + offset };
    const float* data[2] { sample->channel (0), stereo ? sample->channel (1) : nullptr };
    const auto end = static_cast<double> (sample->numFrames);
    int remaining = segment.length;

    while (remaining > 0)
    {
        // Steps whose read position stays inside the data: forward below the end, backward at
        // or above zero.
        const double room = head.increment > 0.0 ? std::ceil ((end - head.position) / head.increment)
                                                 : std::floor (head.position / -head.increment) + 1.0;
        const int steps = room <= 0.0 ? 0 : static_cast<int> (std::min (room, static_cast<double> (remaining)));

        if (steps > 0)
        {
            if (stereo)
                addInterpolated<2> (data, head.position, head.increment, out, steps, gain, segment.multiplier, step);
            else
                addInterpolated<1> (data, head.position, head.increment, out, steps, gain, segment.multiplier, step);

            out[0] += steps;
            out[1] += steps;
            remaining -= steps;
        }

        if (head.increment > 0.0 ? head.position < end : head.position >= 0.0)
            continue;

        // Reverse playback ignores the loop and runs once to the start of the sample.
        if (! sample->looped || reverse)
            return false;

        // Goes back by whole loops, several at once if the speed overshot that far, and keeps the
        // fraction: with a loop from 40 to 100, position 100.5 becomes 40.5.
        head.position -= sample->loopLength() * std::max (1.0, std::floor ((head.position - sample->loopStart) / sample->loopLength()));
    }

    return true;
}

void Voice::render (float* const* bus, int offset, int n) noexcept
{
    int done = 0;

    while (done < n && envelope.isActive())
    {
        const auto segment = envelope.next (n - done);
        bool playing = false;

        for (int h = 0; h < headCount; ++h)
        {
            auto& head = heads[static_cast<std::size_t> (h)];

            if (! head.ended)
                head.ended = ! renderHead (head, bus, offset + done, segment);

            playing = playing || ! head.ended;
        }

        // Advanced only after all heads have played the segment, so that they share the same
        // envelope.
        envelope.advance (segment.length);
        done += segment.length;

        // Every head has run out, so the voice becomes free without waiting for a note-off.
        if (! playing)
            envelope.stop();
    }
}

} // namespace velotone
