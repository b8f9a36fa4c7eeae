#pragma once

#include "tarnex/framework/xmod/XModParameter.h"

/** Tarnex's engine destinations: the cross-modulated binding whose LFO shape host parameter
    offers six shapes (Sine, Triangle, Ramp Up, Ramp Down, Square, Random). */
class Tarn_XModParameter final : public korvane::XModParameter
{
public:
    using korvane::XModParameter::XModParameter;

    /** The six host positions' LFO shapes; any other position plays the sine. */
    static korvane::ohm::dsp::Lfo::WfType shapeForPosition (int position) noexcept;

    /** As the framework binding, then the shape binding maps the six host positions. */
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;
};
