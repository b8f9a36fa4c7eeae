#include "tarnex/framework/xmod/XLfo.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

XLfo::XLfo (Parameter& ownerToUse, ohm::mppi::TimeUnit* unit)
    : XLfoCore (ownerToUse, unit, false)
{
}

XLfo::~XLfo() = default;

void XLfo::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    attachLfoSubParameters (state, prefix);
}

void XLfo::applySubParameter (int index, float v)
{
    if (applyLfoSubParameter (index, v))
        return;

    switch (index)
    {
        case shapeIndex:        setShape (v); break;
        case resyncIndex:       setResyncValue (v); break;
        default:                break;
    }
}

void XLfo::updateTimebasedParameters()
{
    // The ramps' current values, not a step: a tempo change must not move them on.
    if (const auto* rate = getSubParameterBinding (rateIndex))
        setRateInBeats (rate->getRamp().current);

    if (const auto* fadeInBinding = getSubParameterBinding (fadeInIndex))
        setFadeInBeats (fadeInBinding->getRamp().current);
}

void XLfo::setShape (float position)
{
    // Truncated like an int cast; NaN and positions off the table give the sine.
    const bool onTable = position > -1.0f && position < static_cast<float> (numShapes);
    const int shapeType = onTable ? shapeTable[static_cast<size_t> (static_cast<int> (position))] : ohm::dsp::Lfo::sine;
    const auto voicing = ohm::dsp::Lfo::kindForShape (shapeType);

    polarity = voicing.polarity;
    oscillator.setType (voicing.kind);
}

} // namespace korvane
