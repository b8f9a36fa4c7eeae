#pragma once

namespace Tarnex
{

/** A value that moves toward its target at a constant rate (slewTime seconds per unit of
    change) and never passes it. Audio thread; nothing allocates. */
struct KV_LinearSlew
{
    float slewTime = 10.0f;
    float sampleRate = 44100.0f;
    double target = 0.0;
    double current = 0.0;
    double step = 0.0;

    /** With a slew time of 0 the value jumps at once. */
    void setTarget (double x) noexcept;

    void advance (int numSamples) noexcept
    {
        if (step != 0.0 && numSamples > 0)
            moveOn (numSamples);
    }

    /** A slew in progress keeps its rate in units per second. */
    void setSampleRate (float newSampleRate) noexcept;

    bool isMoving() const noexcept { return step != 0.0; }

private:
    void moveOn (int numSamples) noexcept;
};

/** A 0..1 crossfade moved by a slew: a full change takes the crossfade time. Audio thread. */
class SwitchCrossfade final
{
public:
    SwitchCrossfade();
    virtual ~SwitchCrossfade() = default;

    void setSampleRate (double newSampleRate) noexcept;
    void setTime (double seconds) noexcept;

    /** Fades towards 1 (true) or 0 (false). */
    void setTarget (bool on) noexcept;

    /** Remembers the value, then moves n samples on. */
    void advance (int numSamples) noexcept;

    /** Ends the fade on its target. */
    void snap() noexcept;

    double getValue() const noexcept         { return slew.current; }
    double getPreviousValue() const noexcept { return previous; }
    int samplesRemaining() const noexcept;
    bool isMoving() const noexcept           { return slew.isMoving(); }

private:
    double sampleRate = 44100.0;
    double time = 0.02;
    KV_LinearSlew slew;
    double previous = 0.0;
};

} // namespace Tarnex
