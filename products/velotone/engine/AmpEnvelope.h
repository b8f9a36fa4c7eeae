#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace velotone
{

/** A voice's amplitude envelope: a linear attack to full level, the held level, and an
    exponential release that reaches -60 dB after the release time; a steal fade drops it
    linearly to silence in a few milliseconds.

    Each stage is one recurrence, gain = gain * multiplier + increment, handed out as a segment
    that stays in one stage, so a voice can run it inside its sample loop. Audio thread; no
    allocation. */
class AmpEnvelope final
{
public:
    enum class Stage
    {
        idle,
        attack,
        hold,
        release,
        fade
    };

    struct Segment
    {
        float gain;
        float multiplier;
        float increment;
        int length;
    };

    static constexpr float releaseFloor = 0.001f; // -60 dB
    static constexpr double fadeSeconds = 0.005;

    void setSampleRate (double rate) noexcept { sampleRate = rate; }

    void start (float attackSeconds) noexcept
    {
        stage = Stage::attack;
        gain = 0.0f;
        increment = 1.0f / std::max (1.0f, static_cast<float> (attackSeconds * sampleRate));
    }

    void release (float releaseSeconds) noexcept
    {
        if (stage != Stage::attack && stage != Stage::hold)
            return;

        stage = Stage::release;
        const auto samples = std::max (1.0, releaseSeconds * sampleRate);
        multiplier = static_cast<float> (std::exp (std::log (static_cast<double> (releaseFloor)) / samples));
    }

    /** Starts the steal fade from the present level. */
    void fade() noexcept
    {
        if (stage == Stage::idle || stage == Stage::fade)
            return;

        stage = Stage::fade;
        increment = -1.0f / std::max (1.0f, static_cast<float> (fadeSeconds * sampleRate));
    }

    void stop() noexcept
    {
        stage = Stage::idle;
        gain = 0.0f;
    }

    /** The current stage's recurrence, for at most maxLength samples. */
    Segment next (int maxLength) const noexcept
    {
        switch (stage)
        {
            case Stage::attack:
                return { gain, 1.0f, increment, std::min (maxLength, stepsUntil ((1.0f - gain) / increment)) };
            case Stage::hold:
                return { gain, 1.0f, 0.0f, maxLength };
            case Stage::release:
                return { gain, multiplier, 0.0f,
                         std::min (maxLength, stepsUntil (std::log (releaseFloor / gain) / std::log (multiplier))) };
            case Stage::fade:
                return { gain, 1.0f, increment, std::min (maxLength, stepsUntil (gain / -increment)) };
            case Stage::idle:
            default:
                return { 0.0f, 1.0f, 0.0f, maxLength };
        }
    }

    /** Moves on by a segment of this length taken from next(). */
    void advance (int length) noexcept
    {
        switch (stage)
        {
            case Stage::attack:
                gain += increment * static_cast<float> (length);
                if (gain >= 1.0f - 1.0e-6f) { gain = 1.0f; stage = Stage::hold; }
                break;
            case Stage::release:
                gain *= std::pow (multiplier, static_cast<float> (length));
                if (gain <= releaseFloor * 1.0001f) stop();
                break;
            case Stage::fade:
                gain += increment * static_cast<float> (length);
                if (gain <= 1.0e-6f) stop();
                break;
            case Stage::hold:
            case Stage::idle:
            default:
                break;
        }
    }

    Stage getStage() const noexcept { return stage; }
    float getGain() const noexcept { return gain; }
    bool isActive() const noexcept { return stage != Stage::idle; }

private:
    /** Steps before the stage's end value is reached, at least one. */
    static int stepsUntil (float steps) noexcept
    {
        if (! (steps > 0.0f))
            return 1;

        return static_cast<int> (std::min (std::ceil (steps), static_cast<float> (std::numeric_limits<int>::max() / 2)));
    }

    Stage stage = Stage::idle;
    float gain = 0.0f;
    float multiplier = 1.0f;
    float increment = 0.0f;
    double sampleRate = 44100.0;
};

} // namespace velotone
