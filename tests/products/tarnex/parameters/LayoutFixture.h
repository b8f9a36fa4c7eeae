#pragma once

#include "support/TestProcessor.h"
#include "tarnex/parameters/ParameterLayout.h"

namespace tarnex::test
{

/** Tarnex's whole parameter set over the state its texts read, without a processor. */
struct LayoutFixture
{
    korvane::ohm::mppi::TimeUnit ppcLfoUnit, lfoUnit, xmodUnit, delayUnit;
    Tarnex::ParameterTextState textState { ppcLfoUnit, xmodUnit, delayUnit };
    korvane::test::TestProcessor processor { Tarnex::createParameterLayout (textState) };

    LayoutFixture() { textState.valueTreeState = &processor.state; }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = processor.state.getParameter (id);

        if (found == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());

        return *found;
    }

    /** The text shown at a real value. */
    juce::String textAt (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (value), 100);
    }

    /** The real value a typed text gives. */
    float valueFor (const juce::String& id, const juce::String& text)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};

} // namespace tarnex::test
