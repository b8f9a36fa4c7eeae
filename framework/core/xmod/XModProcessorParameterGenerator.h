#pragma once

#include "core/family/CoreFamily.h"

#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/Lfo.h"
#include "core/xmod/XModProcessorParameterBase.h"

#include <memory>
#include <vector>

namespace korvane
{

/** The display name of an LFO shape number (0 to 11); empty for any other number. */
juce::String getLfoShapeName (int shape);

inline namespace core_family
{

/** Declares cross-modulation destinations in a host parameter layout.

    Each create operation returns the destination's sub-parameters (the LFO's, then the
    envelope's) followed by the destination's own host parameter, a ParameterWrapper that also
    describes the destination. Description is the description class the wrappers carry (a
    korvane::XModProcessorParameterBase). The generator is needed only while the layout is
    built; the tempo unit must outlive every parameter it makes.
*/
template <typename Description>
class XModProcessorParameterGenerator
{
public:
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    /** The destination's host parameter (of kind P) and its description in one object; the
        description is reached by a dynamic cast to korvane::XModProcessorParameterBase. */
    template <typename P>
    class ParameterWrapper : public Description, public P
    {
    public:
        ParameterWrapper (const juce::String& destinationParameterId, const juce::String& destinationParameterName,
                          ohm::mppi::TimeUnit* unit, const juce::StringArray& names,
                          juce::NormalisableRange<float> hostRange, float hostDefault, const juce::String& unitLabel,
                          typename P::ValueToText toText, typename P::TextToValue fromText)
            : Description (destinationParameterId, destinationParameterName, unit, juce::Array<juce::String> (names.strings)),
              P (destinationParameterId, destinationParameterName, std::move (hostRange), hostDefault, unitLabel,
                 juce::AudioProcessorParameter::genericParameter, std::move (toText), std::move (fromText))
        {
        }

        ParameterWrapper (const juce::String& destinationParameterId, const juce::String& destinationParameterName,
                          ohm::mppi::TimeUnit* unit, const juce::StringArray& names,
                          int minimum, int maximum, int hostDefault, const juce::String& unitLabel,
                          typename P::ValueToText toText, typename P::TextToValue fromText)
            : Description (destinationParameterId, destinationParameterName, unit, juce::Array<juce::String> (names.strings)),
              P (destinationParameterId, destinationParameterName, minimum, maximum, hostDefault, unitLabel,
                 std::move (toText), std::move (fromText))
        {
        }
    };

    XModProcessorParameterGenerator (ohm::mppi::TimeUnit* unit, juce::StringArray names)
        : shapeNames (std::move (names)), timeUnit (unit)
    {
    }

    virtual ~XModProcessorParameterGenerator() = default;

    virtual ParameterList createFloatParameter (const juce::String& id, const juce::String& name,
                                                juce::NormalisableRange<float> range, float defaultValue,
                                                const juce::String& label,
                                                ProcessorParameterFloat::ValueToText toText,
                                                ProcessorParameterFloat::TextToValue fromText)
    {
        return withSubParameters (std::make_unique<ParameterWrapper<ProcessorParameterFloat>> (
            id, name, timeUnit, shapeNames, std::move (range), defaultValue, label, std::move (toText), std::move (fromText)));
    }

    virtual ParameterList createTimebaseParameter (const juce::String& id, const juce::String& name,
                                                   juce::NormalisableRange<float> range, float defaultValue,
                                                   const juce::String& label,
                                                   ProcessorParameterFloat::ValueToText toText,
                                                   ProcessorParameterFloat::TextToValue fromText)
    {
        return withSubParameters (std::make_unique<ParameterWrapper<TimebaseProcessorParameterFloat>> (
            id, name, timeUnit, shapeNames, std::move (range), defaultValue, label, std::move (toText), std::move (fromText)));
    }

    virtual ParameterList createIntParameter (const juce::String& id, const juce::String& name,
                                              int minimum, int maximum, int defaultValue, const juce::String& label,
                                              ProcessorParameterInt::ValueToText toText,
                                              ProcessorParameterInt::TextToValue fromText)
    {
        return withSubParameters (std::make_unique<ParameterWrapper<ProcessorParameterInt>> (
            id, name, timeUnit, shapeNames, minimum, maximum, defaultValue, label, std::move (toText), std::move (fromText)));
    }

    const juce::StringArray& getShapeNames() const noexcept { return shapeNames; }
    ohm::mppi::TimeUnit* getTimeUnit() const noexcept       { return timeUnit; }

protected:
    template <typename Wrapper>
    static ParameterList withSubParameters (std::unique_ptr<Wrapper> wrapper)
    {
        ParameterList result;
        wrapper->appendAllParameters (result);
        result.push_back (std::move (wrapper));
        return result;
    }

    juce::StringArray shapeNames;
    ohm::mppi::TimeUnit* timeUnit;
};

} // inline namespace core_family
} // namespace korvane
