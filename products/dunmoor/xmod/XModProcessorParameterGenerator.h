#pragma once

#include "core/xmod/Lfo.h"
#include "core/xmod/XModProcessorParameterGenerator.h"
#include "dunmoor/xmod/XModProcessorParameterBase.h"

namespace Dunmoor
{

/** Declares Dunmoor's cross-modulation destinations: sixteen host parameters each (eight LFO
    and seven envelope sub-parameters, then the destination), with the shape names of the
    shapes the destinations' LFOs may use. */
class XModProcessorParameterGenerator
    : public korvane::XModProcessorParameterGenerator<Dunmoor::XModProcessorParameterBase>
{
public:
    /** The shape names follow the given shapes in their order; an empty list leaves the
        descriptions to their fallback names. */
    XModProcessorParameterGenerator (korvane::ohm::mppi::TimeUnit* unit,
                                     const juce::Array<korvane::ohm::dsp::Lfo::WfType>& shapes);
};

} // namespace Dunmoor
