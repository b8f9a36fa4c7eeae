#pragma once

#include "core/xmod/XModParameter.h"

namespace Dunmoor::Xmod
{

/** Dunmoor's cross-modulated destination. Its LFO offers eight shapes; a modulator contributes
    only while it is triggered and enabled, so clearing the triggers returns the output to the
    base value at once. The last modulation sum is kept for the modulation display. */
class Parameter : public korvane::XModParameter
{
public:
    /** Sine, Triangle, Ramp Up, Ramp Down, Square, Unipolar Sqr, Brown Noise, Random: the
        order the LFO Shape sub-parameter indexes. */
    static juce::Array<korvane::ohm::dsp::Lfo::WfType> allowedShapes();

    Parameter (korvane::ohm::mppi::TimeUnit& unit, int modulationDepth, korvane::XModParameterType type);
    ~Parameter() override;

    void updateModulation() override;
    void clearTriggers() override;

    /** The last LFO + envelope sum (0 while no modulator runs). */
    float getModulationSum() const noexcept { return modulationSum; }

private:
    float modulationSum = 0.0f;
};

} // namespace Dunmoor::Xmod
