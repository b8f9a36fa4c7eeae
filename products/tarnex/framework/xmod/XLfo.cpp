#include "tarnex/framework/xmod/XLfo.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr float amountThreshold = 0.001f;
}

XLfo::XLfo (Parameter& ownerToUse, ohm::mppi::TimeUnit* unit)
    : Modulator (ownerToUse, amountThreshold), timeUnit (unit)
{
}

XLfo::~XLfo() = default;

void XLfo::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    using Kind = SubParameterKind;
    attachSubParameter (state, rateIndex, prefix + "LfoRate", Kind::ramped);
    attachSubParameter (state, depthIndex, prefix + "LfoDepth", Kind::ramped);
    attachSubParameter (state, shapeIndex, prefix + "LfoShape", Kind::stepped);
    attachSubParameter (state, sampleHoldIndex, prefix + "LfoSnH", Kind::ramped);
    attachSubParameter (state, smoothingIndex, prefix + "LfoSmooth", Kind::ramped);
    attachSubParameter (state, resyncIndex, prefix + "LfoResync", Kind::ramped);
    attachSubParameter (state, fadeInIndex, prefix + "LfoFadeIn", Kind::ramped);
}

void XLfo::applySubParameter (int index, float v)
{
    switch (index)
    {
        case rateIndex:         setRateInBeats (v); break;
        case depthIndex:        setDepth (v); break;
        case shapeIndex:        setShape (v); break;
        case sampleHoldIndex:   oscillator.setHoldFraction (v); break;
        case smoothingIndex:    oscillator.setSmoothing (v); break;
        case resyncIndex:       setResync (v); break;
        case fadeInIndex:       setFadeInBeats (v); break;
        default:                break;
    }
}

void XLfo::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    oscillator.setSampleRate (newSampleRate);
    fadeIn.setSampleRate (newSampleRate);

    setSubParameterSampleRate (newSampleRate);
}

void XLfo::reset()
{
    oscillator.restart();
    fadeIn.restart();
}

void XLfo::updateTimebasedParameters()
{
    // The ramps' current values, not a step: a tempo change must not move them on.
    if (const auto* rate = getSubParameterBinding (rateIndex))
        setRateInBeats (rate->getRamp().current);

    if (const auto* fadeInBinding = getSubParameterBinding (fadeInIndex))
        setFadeInBeats (fadeInBinding->getRamp().current);
}

void XLfo::startNote()
{
    if (! freeRunning)
        oscillator.setPhase (startPhase);

    fadeIn.restart();
    triggered = true;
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

void XLfo::setRateInBeats (float beats)
{
    oscillator.setPeriod (static_cast<float> (beatsToSeconds (beats, *timeUnit)));
}

void XLfo::setFadeInBeats (float beats)
{
    fadeIn.setTime (static_cast<float> (beatsToSeconds (beats, *timeUnit)));
}

void XLfo::setDepth (float newAmount)
{
    // Switching on from silence starts the waveform from its beginning.
    if (amount <= threshold && newAmount > threshold)
        oscillator.setPhase (0.0);

    amount = newAmount;
    setEnabled (std::abs (newAmount) > threshold);
}

void XLfo::setResync (float value)
{
    freeRunning = value >= static_cast<float> (freeRunningLimit) / 100.0f;

    if (! freeRunning)
        startPhase = value;
}

} // namespace korvane
