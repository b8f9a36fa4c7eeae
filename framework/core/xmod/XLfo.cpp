#include "core/xmod/XLfo.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    juce::Array<ohm::dsp::Lfo::WfType> everyShapeUnlessGiven (juce::Array<ohm::dsp::Lfo::WfType> shapes)
    {
        if (shapes.isEmpty())
            for (int i = 0; i < ohm::dsp::Lfo::numShapes; ++i)
                shapes.add (static_cast<ohm::dsp::Lfo::WfType> (i));

        return shapes;
    }
}

XLfo::XLfo (Parameter& ownerToUse, ohm::mppi::TimeUnit& unit, juce::Array<ohm::dsp::Lfo::WfType> shapes)
    : XLfoCore (ownerToUse, &unit, true)
{
    const auto list = everyShapeUnlessGiven (std::move (shapes));

    // The lists in use name each shape at most once.
    jassert (static_cast<size_t> (list.size()) <= maxAllowedShapes);

    for (const auto shapeType : list)
    {
        if (numAllowedShapes == maxAllowedShapes)
            break;

        // An entry that names no shape plays the sine when chosen, as any unknown shape does.
        const bool known = shapeType >= 0 && shapeType < ohm::dsp::Lfo::numShapes;
        allowedShapes[numAllowedShapes++] = known ? static_cast<std::uint8_t> (shapeType) : std::uint8_t { 255 };
    }
}

juce::Array<ohm::dsp::Lfo::WfType> XLfo::getAllowedShapes() const
{
    juce::Array<ohm::dsp::Lfo::WfType> list;

    for (size_t i = 0; i < numAllowedShapes; ++i)
        list.add (static_cast<ohm::dsp::Lfo::WfType> (allowedShapes[i]));

    return list;
}

XLfo::~XLfo() = default;

void XLfo::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    attachLfoSubParameters (state, prefix);

    // Only some destinations have a retrigger switch; without it the resync value decides
    // whether the LFO runs free.
    const auto retriggerId = prefix + "LfoRetrigger";

    if (state.getParameter (retriggerId) != nullptr)
        attachSubParameter (state, retriggerIndex, retriggerId, SubParameterKind::stepped);
}

void XLfo::applySubParameter (int index, float v)
{
    if (applyLfoSubParameter (index, v))
        return;

    switch (index)
    {
        case shapeIndex:        setShape (v); break;
        case resyncIndex:       setResync (v); break;
        case retriggerIndex:    freeRunning = (v == 0.0f); break;
        default:                break;
    }
}

float XLfo::getNextValue()
{
    if (amount <= 0.0f || ! enabled)
        return 0.0f;

    return amount * fadeIn.apply (oscillator.getOutput() * polarity);
}

void XLfo::advance (float numSamples)
{
    if (! enabled)
        return;

    const int count = passLengthToSamples (numSamples);

    fadeIn.advance (count);

    int firstSpan = count;

    if (oscillator.isHoldActive())
    {
        const double holdStep = oscillator.getHoldStep();
        const double holdPhase = oscillator.getHoldPhase();
        const double boundaries = std::floor (count * holdStep + holdPhase);

        // Stop at the last hold boundary of the pass, so the value held last is the one the
        // oscillator had there and not at the end of the pass.
        if (boundaries > 0.0)
            firstSpan = static_cast<int> (std::min (static_cast<double> (count),
                                                    std::ceil ((boundaries - holdPhase) / holdStep)));
    }

    oscillator.advance (firstSpan);

    if (count - firstSpan > 0)
        oscillator.advance (count - firstSpan);
}

void XLfo::updateTimebasedParameters()
{
    setRateInBeats (takeSubParameterValue (rateIndex));
    setFadeInBeats (takeSubParameterValue (fadeInIndex));
}

void XLfo::setShape (float position)
{
    // int (v) truncates; anything that does not name an entry of the list (NaN included)
    // falls back to the sine.
    const bool inList = position > -1.0f && position < static_cast<float> (numAllowedShapes);
    const auto voicing = inList ? ohm::dsp::Lfo::kindForShape (allowedShapes[static_cast<size_t> (position)])
                                : ohm::dsp::Lfo::Voicing { 0, 1.0f };

    polarity = voicing.polarity;

    // Ramp Up and Ramp Down share one oscillator: only the polarity flips, the phase runs on.
    if (voicing.kind != oscillator.getOscillatorType())
        oscillator.setOscillatorType (voicing.kind);
}

void XLfo::setResync (float value)
{
    if (isSubParameterAttached (retriggerIndex))
    {
        restartPhase = juce::jlimit (0.0f, 0.99f, value);
        return;
    }

    setResyncValue (value);
}

} // namespace korvane
