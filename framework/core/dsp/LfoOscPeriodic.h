#pragma once

#include "core/dsp/LfoOscInterface.h"
#include "core/dsp/LfoOscMath.h"

namespace korvane::ohm::dsp
{

/** The phase shared by the periodic oscillators: 0..1, one cycle per period. */
class LfoOscPeriodic : public LfoOscInterface
{
public:
    void setSampleRate (float rate) noexcept override;
    void setPeriod (float seconds) noexcept override;
    void setPhase (double newPhase) noexcept override { phase = newPhase; }
    void tick (int numSamples) noexcept override { advancePhase (numSamples); }
    double getPhase() const noexcept override { return phase; }

protected:
    /** Moves the phase on by numSamples in one step, whatever the count. */
    void advancePhase (int numSamples) noexcept
    {
        if (numSamples > 0)
            phase = LfoOscMath::wrapPhase (phase + static_cast<double> (numSamples) * phaseStep);
    }

    double phase = 0.0;
    double phaseStep = 1.0 / 44100.0;
    float sampleRate = 44100.0f;
    float period = 1.0f;
};

/** sin (2 pi x) as a cubic polynomial. */
class LfoOscSin final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override { return LfoOscMath::sine (phase); }
};

/** +1 at phase 0 down to -1 at 0.5 and back. */
class LfoOscTriangle final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override;
};

/** +1 for the first half of the cycle, -1 for the second. */
class LfoOscSquare final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override;
};

/** A rising ramp from -1 to 1. */
class LfoOscSaw final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override;
};

/** A smooth rise from -1 through 0 at mid-cycle towards +1, falling back at the wrap. */
class LfoOscHalfCos final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override;
};

/** 1 for the first half of the cycle, 0 for the second. */
class LfoOscUnipolarSqr final : public LfoOscPeriodic
{
public:
    float getValue() const noexcept override;
};

} // namespace korvane::ohm::dsp
