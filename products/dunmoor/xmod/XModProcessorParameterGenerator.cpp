/*
 * Turns a list of LFO shapes into their display names and hands these to the framework's
 * generator; order and duplicates are kept, so a name's index is also the index of its shape.
 */
#include "dunmoor/xmod/XModProcessorParameterGenerator.h"

namespace Dunmoor
{

namespace
{
    juce::StringArray namesOf (const juce::Array<korvane::ohm::dsp::Lfo::WfType>& shapes)
    {
        juce::StringArray names;

        for (auto shape : shapes)
            names.add (korvane::getLfoShapeName (shape));

        return names;
    }
}

XModProcessorParameterGenerator::XModProcessorParameterGenerator (korvane::ohm::mppi::TimeUnit* unit,
                                                                  const juce::Array<korvane::ohm::dsp::Lfo::WfType>& shapes)
    : korvane::XModProcessorParameterGenerator<Dunmoor::XModProcessorParameterBase> (unit, namesOf (shapes))
{
}

} // namespace Dunmoor
