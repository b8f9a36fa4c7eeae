#pragma once

#include "core/dsp/LfoOscInterface.h"

namespace korvane::ohm::dsp
{

/** A sine that runs count times slower than the period, with phase jumps of 1/count cycle
    at a step rate. Variation 0 sets the step rate (2^(8 v)), variation 1 the count
    (2 to 8 over 0..1).
*/
class LfoOscNPhase final : public LfoOscInterface
{
public:
    LfoOscNPhase() noexcept;

    void setSampleRate (float rate) noexcept override;
    void setPeriod (float seconds) noexcept override;
    void setPhase (double newPhase) noexcept override;
    void setVariation (int index, double value) noexcept override;
    bool isUsingVariation (int index) const noexcept override;
    void tick (int numSamples) noexcept override;
    float getValue() const noexcept override;
    double getPhase() const noexcept override;

private:
    void updateSteps() noexcept;

    float sampleRate = 44100.0f;
    double phase = 0.0;
    double phaseStep = 0.0;
    double stepPosition = 0.0;
    double stepPositionStep = 0.0;
    float variation[2] = {};
    float period = 1.0f;
    float stepRate = 1.0f;
    float inverseCount = 0.5f;
    int count = 2;
};

} // namespace korvane::ohm::dsp
