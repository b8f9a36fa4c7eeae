#pragma once

#include "tarnex/framework/xmod/XModParameter.h"

namespace Tarnex
{

/** Tarnex's engine destinations: the cross-modulated binding whose LFO shape host parameter
    offers six shapes (Sine, Triangle, Ramp Up, Ramp Down, Square, Random), or the generator's
    ten on the delay times. */
class Tarn_XModParameter final : public korvane::XModParameter
{
public:
    using korvane::XModParameter::XModParameter;

    /** The six host positions' LFO shapes; any other position plays the sine. */
    static korvane::ohm::dsp::Lfo::WfType shapeForPosition (int position) noexcept;

    /** The LFO shape each of the generator's ten shape names means. */
    static korvane::ohm::dsp::Lfo::WfType shapeForTenShapePosition (int position) noexcept;

    /** As the framework binding, then the shape binding plays the shape each host position
        names: six shapes, or the generator's ten (the delay times). */
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;
};

} // namespace Tarnex
