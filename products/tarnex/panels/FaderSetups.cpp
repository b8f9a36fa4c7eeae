#include "tarnex/panels/FaderSetups.h"

#include <cmath>

namespace Tarnex::FaderSetups
{

void setSkewFromMidpoint (juce::Slider& slider, double midpoint)
{
    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();
    const auto proportion = (midpoint - minimum) / (maximum - minimum);

    if (! (proportion > 0.0 && proportion < 1.0))
        return;

    // A bound slider maps its travel through its parameter's own functions, which ignore a
    // skew factor: the travel gets a plain skewed range of the same ends and step instead.
    juce::NormalisableRange<double> skewed (minimum, maximum, slider.getInterval());
    skewed.skew = std::log (0.5) / std::log (proportion);
    skewed.symmetricSkew = false;
    slider.setNormalisableRange (skewed);
}

double gainFromDecibelText (const juce::String& text)
{
    const auto decibels = text.removeCharacters ("dB").getDoubleValue();
    return std::pow (10.0, decibels / 20.0);
}

void makeDecibelFader (juce::Slider& slider)
{
    setSkewFromMidpoint (slider, 0.2);
    slider.textFromValueFunction = [] (double gain)
    {
        return juce::Decibels::toString (20.0 * std::log10 (gain));
    };
    slider.valueFromTextFunction = [] (const juce::String& text) { return gainFromDecibelText (text); };
}

} // namespace Tarnex::FaderSetups
