#include "tarnex/framework/xmod/Tarn_XModParameter.h"

#include <cmath>

korvane::ohm::dsp::Lfo::WfType Tarn_XModParameter::shapeForPosition (int position) noexcept
{
    using Lfo = korvane::ohm::dsp::Lfo;

    switch (position)
    {
        case 1:  return Lfo::triangle;
        case 2:  return Lfo::rampUp;
        case 3:  return Lfo::rampDown;
        case 4:  return Lfo::square;
        case 5:  return Lfo::random;
        default: return Lfo::sine;
    }
}

void Tarn_XModParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    korvane::XModParameter::attachToValueTreeParameter (state, id);

    auto& shapeBinding = lfo.getShapeBinding();
    shapeBinding.setCallback ([this] (float value)
                              {
                                  const int position = std::isfinite (value) && std::abs (value) < 1.0e6f
                                                           ? static_cast<int> (value) : 0;
                                  lfo.setShape (static_cast<float> (shapeForPosition (position)));
                              },
                              shapeBinding.getParameterId());
}
