/*
 * Maps an LFO shape number to its display name through a fixed table.
 */
#include "core/xmod/XModProcessorParameterGenerator.h"

namespace korvane
{

juce::String getLfoShapeName (int shape)
{
    static const char* const names[] { "Sine", "Triangle", "Square", "Ramp Up", "Cos Up", "Ramp Down",
                                       "Cos Down", "Random", "Brown Noise", "Red Noise", "Pink_Noise", "Unipolar Sqr" };

    // Stops the build when a shape is added without a name, which keeps the lookup below inside
    // the table.
    static_assert (std::size (names) == size_t (ohm::dsp::Lfo::numShapes));

    return juce::isPositiveAndBelow (shape, ohm::dsp::Lfo::numShapes) ? juce::String (names[shape]) : juce::String();
}

} // namespace korvane
