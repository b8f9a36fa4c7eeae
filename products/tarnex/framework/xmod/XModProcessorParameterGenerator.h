#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "tarnex/framework/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace korvane
{
inline namespace tarnex_family
{

/** Makes Tarnex's cross-modulated destinations for the host parameter layout: each
    destination's own host parameter followed by its seven LFO and seven envelope
    sub-parameters (IDs = destination ID + suffix, names = destination name + " " + label).

    Runs on the message thread while the layout is built. The tempo unit, used by the time
    texts, must outlive every parameter made.
*/
class XModProcessorParameterGenerator
{
public:
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    /** The description every destination's host parameter carries. */
    class ParameterBase
    {
    public:
        static constexpr int maximumBeats = 256;

        ParameterBase (const juce::String& destinationId, const juce::String& destinationName,
                       ohm::mppi::TimeUnit* unit, const juce::StringArray& shapeNames);
        virtual ~ParameterBase();

        virtual ParameterList getAdsrParameters() const;
        virtual ParameterList getLfoParameters() const;

        /** Beats as text: the beat fraction in the tempo unit's beats mode, else seconds. */
        virtual juce::String getTimeText (float beats) const;

        const juce::String& getDestinationId() const noexcept   { return destinationId; }
        const juce::String& getDestinationName() const noexcept { return destinationName; }
        const juce::StringArray& getAdsrIds() const noexcept    { return adsrIds; }
        const juce::StringArray& getLfoIds() const noexcept     { return lfoIds; }
        const juce::StringArray& getShapeNames() const noexcept { return shapeNames; }

        /** The ten shapes a destination offers when none are given. */
        static juce::StringArray defaultShapeNames();

        /** A time text as shown by a unit, as used by every time sub-parameter. */
        static juce::String timeText (const ohm::mppi::TimeUnit& unit, float beats);

        /** A typed time as beats, limited to 1/64 .. 256; a text that reads as no time gives
            its leading number. */
        static float timeValue (const ohm::mppi::TimeUnit& unit, const juce::String& text);

    private:
        juce::StringArray givenShapeNames;
        juce::String destinationId;
        juce::String destinationName;
        juce::StringArray adsrIds;
        juce::StringArray lfoIds;
        juce::StringArray shapeNames;
        ohm::mppi::TimeUnit* timeUnit;

        JUCE_DECLARE_NON_COPYABLE (ParameterBase)
    };

    /** A destination's host parameter of kind P that also describes its sub-parameters. */
    template <typename P>
    class ParameterWrapper final : public ParameterBase, public P
    {
    public:
        ParameterWrapper (const juce::String& id, const juce::String& hostName, ohm::mppi::TimeUnit* unit,
                          const juce::StringArray& names, juce::NormalisableRange<float> hostRange, float hostDefault,
                          const juce::String& unitLabel, typename P::ValueToText toText, typename P::TextToValue fromText)
            : ParameterBase (id, hostName, unit, names),
              P (id, hostName, std::move (hostRange), hostDefault, unitLabel, juce::AudioProcessorParameter::genericParameter,
                 std::move (toText), std::move (fromText))
        {
        }

        ParameterWrapper (const juce::String& id, const juce::String& hostName, ohm::mppi::TimeUnit* unit,
                          const juce::StringArray& names, int minimum, int maximum, int hostDefault,
                          const juce::String& unitLabel, typename P::ValueToText toText, typename P::TextToValue fromText)
            : ParameterBase (id, hostName, unit, names),
              P (id, hostName, minimum, maximum, hostDefault, unitLabel, std::move (toText), std::move (fromText))
        {
        }
    };

    /** An empty list of names gives every destination the ten default shapes. */
    XModProcessorParameterGenerator (ohm::mppi::TimeUnit* unit, juce::StringArray names);
    virtual ~XModProcessorParameterGenerator();

    virtual ParameterList createFloatParameter (const juce::String& id, const juce::String& name,
                                                juce::NormalisableRange<float> range, float defaultValue,
                                                const juce::String& label,
                                                ProcessorParameterFloat::ValueToText toText,
                                                ProcessorParameterFloat::TextToValue fromText);

    virtual ParameterList createTimebaseParameter (const juce::String& id, const juce::String& name,
                                                   juce::NormalisableRange<float> range, float defaultValue,
                                                   const juce::String& label,
                                                   ProcessorParameterFloat::ValueToText toText,
                                                   ProcessorParameterFloat::TextToValue fromText);

    virtual ParameterList createIntParameter (const juce::String& id, const juce::String& name,
                                              int minimum, int maximum, int defaultValue, const juce::String& label,
                                              ProcessorParameterInt::ValueToText toText,
                                              ProcessorParameterInt::TextToValue fromText);

    ohm::mppi::TimeUnit* getTimeUnit() const noexcept       { return timeUnit; }
    const juce::StringArray& getShapeNames() const noexcept { return shapeNames; }

private:
    static ParameterList withSubParameters (std::unique_ptr<juce::RangedAudioParameter> destination,
                                            const ParameterBase& description);

    juce::StringArray shapeNames;
    ohm::mppi::TimeUnit* timeUnit;
};

} // inline namespace tarnex_family
} // namespace korvane
