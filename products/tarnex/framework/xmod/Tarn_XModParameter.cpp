#include "tarnex/framework/xmod/Tarn_XModParameter.h"

#include <cmath>

namespace Tarnex
{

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

korvane::ohm::dsp::Lfo::WfType Tarn_XModParameter::shapeForTenShapePosition (int position) noexcept
{
    using Lfo = korvane::ohm::dsp::Lfo;

    // The ten names list "Red Noise" before "Brown Noise", the other way round from the shapes.
    switch (position)
    {
        case 8:  return Lfo::redNoise;
        case 9:  return Lfo::brownNoise;
        default: return position > 0 && position < 8 ? static_cast<Lfo::WfType> (position) : Lfo::sine;
    }
}

void Tarn_XModParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    korvane::XModParameter::attachToValueTreeParameter (state, id);

    // The six-shape parameter of the product, or the generator's ten (the delay times): either
    // way each position plays the shape its name says.
    auto* shapeParameter = state.getParameter (id + "LfoShape");
    const bool sixShapes = shapeParameter != nullptr && shapeParameter->getNormalisableRange().end == 5.0f;

    auto* shapeBinding = lfo.getShapeBinding();

    if (shapeBinding == nullptr)
        return;

    shapeBinding->setCallback ([this, sixShapes] (float value)
                               {
                                   const int position = std::isfinite (value) && std::abs (value) < 1.0e6f
                                                            ? static_cast<int> (value) : 0;
                                   const auto shape = sixShapes ? shapeForPosition (position)
                                                                : shapeForTenShapePosition (position);
                                   lfo.setShape (static_cast<float> (shape));
                               },
                               shapeBinding->getParameterId());
}

} // namespace Tarnex
