#pragma once

#include "core/dsp/LfoOscInterface.h"
#include "core/dsp/LfoRandom.h"

namespace korvane::ohm::dsp
{

/** A sine at the period whose phase is pushed around by random excursions.

    After each excursion (and after a start or clear) it plays a plain sine for two thirds
    of a period, then shifts the phase by a random bump of less than a cycle, forwards or
    backwards, or by a smooth step of one whole cycle, over 0.25 to 4 periods.
*/
class LfoOscChaosin final : public LfoOscInterface
{
public:
    void setSampleRate (float rate) noexcept override;
    void setPeriod (float seconds) noexcept override;
    void setPhase (double newPhase) noexcept override;
    void tick (int numSamples) noexcept override;
    float getValue() const noexcept override;
    double getPhase() const noexcept override;
    void clear() noexcept override;

private:
    void updateTiming() noexcept;
    void startExcursion() noexcept;
    void endExcursion() noexcept;

    int waitLength = 256;
    int waitCount = 0;
    float position = 0.0f;
    float positionStep = 0.0f;
    float offset = 0.0f;
    float amplitudeSquared = 0.0f;
    double phase = 0.0;
    double phaseStep = 1.0 / 44100.0;
    float sampleRate = 44100.0f;
    float period = 1.0f;
    LfoRandom random;
    int bumpShape = 0;
    int sign = 0;
    bool excursionActive = false;
};

} // namespace korvane::ohm::dsp
