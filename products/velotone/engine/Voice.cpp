#include "velotone/engine/Voice.h"

#include <cmath>

namespace velotone
{
namespace
{
    constexpr float ensembleDetuneCents = 18.0f;
    constexpr float ensembleSideGain = 0.7f;

    /** Adds count interpolated samples of one channel, the gain following the envelope's
        recurrence. */
    inline void addInterpolated (const float* data, double& position, double increment, float* out, int count,
                                 float& gain, float multiplier, float step) noexcept
    {
        double p = position;
        float g = gain;

        for (int k = 0; k < count; ++k)
        {
            const auto i = static_cast<int> (p);
            const auto f = static_cast<float> (p - i);
            const float a = data[i];
            out[k] += (a + f * (data[i + 1] - a)) * g;
            g = g * multiplier + step;
            p += increment;
        }

        position = p;
        gain = g;
    }

    inline void addInterpolatedStereo (const float* left, const float* right, double& position, double increment,
                                       float* outLeft, float* outRight, int count, float& gain, float multiplier,
                                       float step) noexcept
    {
        double p = position;
        float g = gain;

        for (int k = 0; k < count; ++k)
        {
            const auto i = static_cast<int> (p);
            const auto f = static_cast<float> (p - i);
            const float l = left[i];
            const float r = right[i];
            outLeft[k] += (l + f * (left[i + 1] - l)) * g;
            outRight[k] += (r + f * (right[i + 1] - r)) * g;
            g = g * multiplier + step;
            p += increment;
        }

        position = p;
        gain = g;
    }
} // namespace

void Voice::start (const StartInfo& info) noexcept
{
    instrument = info.instrument;
    sample = info.zone->sample.get();
    layer = info.layer;
    note = info.note;
    age = info.age;
    reverse = info.reverse;
    sustained = false;
    velocityGain = info.velocity * info.velocity;

    const auto semitones = static_cast<double> (info.note - info.zone->rootKey) + info.zone->tuneCents / 100.0;
    baseIncrement = std::exp2 (semitones / 12.0) * sample->sampleRate / info.outputRate;

    headCount = info.ensembleAmount > 0.0f ? maxHeads : 1;
    const auto sideGain = ensembleSideGain * info.ensembleAmount;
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
    setPitch (1.0f, info.ensembleAmount);
}

void Voice::setPitch (float tuneFactor, float ensembleAmount) noexcept
{
    static const float detuneUp = std::exp2 (ensembleDetuneCents / 1200.0f);
    const auto spread = ensembleAmount > 0.0f ? std::pow (detuneUp, ensembleAmount) : 1.0f;
    const double factors[maxHeads] { 1.0, spread, 1.0 / spread };
    const double direction = reverse ? -1.0 : 1.0;

    for (int h = 0; h < headCount; ++h)
        heads[static_cast<std::size_t> (h)].increment = direction * baseIncrement * tuneFactor * factors[h];
}

bool Voice::renderHead (Head& head, float* const* bus, int offset, const AmpEnvelope::Segment& segment) noexcept
{
    const auto scale = velocityGain * head.gain;
    float gain = segment.gain * scale;
    const float step = segment.increment * scale;
    const bool stereo = sample->numChannels == 2;
    float* out0 = bus[static_cast<int> (stereo ? BusChannel::left : BusChannel::mono)] + offset;
    float* out1 = bus[static_cast<int> (BusChannel::right)] + offset;
    const float* data0 = sample->channel (0);
    const float* data1 = stereo ? sample->channel (1) : nullptr;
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
                addInterpolatedStereo (data0, data1, head.position, head.increment, out0, out1, steps, gain,
                                       segment.multiplier, step);
            else
                addInterpolated (data0, head.position, head.increment, out0, steps, gain, segment.multiplier, step);

            out0 += steps;
            out1 += steps;
            remaining -= steps;
        }

        if (head.increment > 0.0 ? head.position < end : head.position >= 0.0)
            continue;

        if (! sample->looped || reverse)
            return false;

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

        envelope.advance (segment.length);
        done += segment.length;

        if (! playing)
            envelope.stop();
    }
}

} // namespace velotone
