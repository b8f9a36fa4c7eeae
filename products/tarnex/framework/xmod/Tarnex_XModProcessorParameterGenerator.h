#pragma once

#include "tarnex/framework/xmod/XModProcessorParameterGenerator.h"

namespace Tarnex
{

/** The generator of Tarnex's layout: destinations as the framework generator makes them, with
    an LFO shape sub-parameter of six shapes (Sine, Triangle, Ramp Up, Ramp Down, Square,
    Random) in place of the ten. Message thread, while the layout is built. */
class Tarnex_XModProcessorParameterGenerator : public korvane::XModProcessorParameterGenerator
{
public:
    explicit Tarnex_XModProcessorParameterGenerator (korvane::ohm::mppi::TimeUnit* unit)
        : korvane::XModProcessorParameterGenerator (unit, {})
    {
    }

    ParameterList createFloatParameter (const juce::String& id, const juce::String& name,
                                        juce::NormalisableRange<float> range, float defaultValue,
                                        const juce::String& label,
                                        korvane::ProcessorParameterFloat::ValueToText toText,
                                        korvane::ProcessorParameterFloat::TextToValue fromText) override;

    ParameterList createTimebaseParameter (const juce::String& id, const juce::String& name,
                                           juce::NormalisableRange<float> range, float defaultValue,
                                           const juce::String& label,
                                           korvane::ProcessorParameterFloat::ValueToText toText,
                                           korvane::ProcessorParameterFloat::TextToValue fromText) override;

    ParameterList createIntParameter (const juce::String& id, const juce::String& name,
                                      int minimum, int maximum, int defaultValue, const juce::String& label,
                                      korvane::ProcessorParameterInt::ValueToText toText,
                                      korvane::ProcessorParameterInt::TextToValue fromText) override;

    /** The six shape names, by host position. */
    static const juce::StringArray& shapeNames();

    /** The six-shape "LFO Shape" sub-parameter of the destination `id`. */
    static std::unique_ptr<juce::RangedAudioParameter> getXLfoShapeParam (const juce::String& id, const juce::String& name);

private:
    static void replaceLfoShapeParameter (ParameterList& list, const juce::String& id, const juce::String& name);
};

} // namespace Tarnex
