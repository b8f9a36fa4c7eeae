/*
 * Makes a slider behave like a parameter, converting between the slider's doubles and the
 * parameter's floats. The range lambdas hold their own copy of the range, but the text lambdas
 * hold a plain pointer, so the parameter must outlive their use.
 */
#include "gui/shared/ParameterRange.h"

namespace korvane::gui
{

void takeParameterRange (juce::Slider& slider, juce::RangedAudioParameter& parameter)
{
    const auto range = parameter.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end,
                                                  [range] (double, double, double proportion) { return (double) range.convertFrom0to1 ((float) proportion); },
                                                  [range] (double, double, double value) { return (double) range.convertTo0to1 ((float) value); },
                                                  [range] (double, double, double value) { return (double) range.snapToLegalValue ((float) value); } };
    // This constructor leaves the three fields at their defaults; the mapping itself goes through
    // the lambdas, whatever the skew.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    auto* p = &parameter;
    // The parameter's text functions work on 0 to 1: in a linear range of 0 to 200, 50 is passed
    // on as 0.25.
    slider.textFromValueFunction = [p] (double value) { return p->getText (p->convertTo0to1 ((float) value), 0); };
    slider.valueFromTextFunction = [p] (const juce::String& text) { return (double) p->convertFrom0to1 (p->getValueForText (text)); };
}

} // namespace korvane::gui
