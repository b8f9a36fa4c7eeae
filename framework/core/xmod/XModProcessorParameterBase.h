#pragma once

#include "core/parameters/ProcessorParameterFloat.h"
#include "core/tempo/TimeUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace korvane
{

/** The description of one cross-modulation destination, carried by its host parameter.

    It knows the destination's ID, name and tempo unit, the display names of the LFO shapes,
    and the IDs of its sub-parameters (destination ID + fixed suffix); it creates those
    sub-parameters with their ranges and texts. Times are held in beats and shown with the
    tempo unit's tempo. The tempo unit must outlive the description and every sub-parameter
    it created.
*/
class XModProcessorParameterBase
{
public:
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    static constexpr int maximumTime = 256;

    XModProcessorParameterBase (juce::String id, juce::String name, ohm::mppi::TimeUnit* unit,
                                juce::Array<juce::String> shapeNames);
    virtual ~XModProcessorParameterBase();

    /** The seven envelope sub-parameters, new objects, in ID-list order. */
    virtual ParameterList getAdsrParameters() const;

    /** The LFO sub-parameters, new objects. */
    virtual ParameterList getLfoParameters() const;

    /** A time in beats as text, per the tempo unit's display mode. */
    virtual juce::String getTimeText (float beats) const;

    /** Appends the LFO sub-parameters, then the envelope's. */
    void appendAllParameters (ParameterList& out) const;

    /** Reads a typed time as beats, limited to 1/64 .. 256; false when the text holds no
        usable time (no number, a negative number, an unreadable beat fraction). */
    bool parseTimeText (const juce::String& text, float& beats) const;

    /** The value as a percentage: 0.125 gives "12.5 %". */
    static juce::String percentText (float value);
    static float percentValue (const juce::String& text);

    /** The shape name for an LFO Shape value; empty outside the list. */
    juce::String getShapeText (float value) const;

    const juce::String& getDestinationId() const noexcept   { return destinationId; }
    const juce::String& getDestinationName() const noexcept { return destinationName; }
    const juce::StringArray& getAdsrIds() const noexcept    { return adsrIds; }
    const juce::StringArray& getLfoIds() const noexcept     { return lfoIds; }
    const juce::StringArray& getShapeNames() const noexcept { return shapeNames; }
    ohm::mppi::TimeUnit* getTimeUnit() const noexcept       { return timeUnit; }

    /** The full name of a sub-parameter: destination name, a blank and the label. */
    juce::String subParameterName (const juce::String& label) const { return destinationName + " " + label; }

protected:
    /** The destination ID followed by the suffix, sharing the text of the ID lists. */
    juce::String subParameterId (const char* suffix) const;

    /** A float sub-parameter whose typed time that fails to parse leaves the value unchanged. */
    std::unique_ptr<juce::RangedAudioParameter> createTimeParameter (const char* suffix, const juce::String& label,
                                                                     ProcessorParameterFloat::SharedRange range,
                                                                     float defaultValue) const;

    /** A float sub-parameter shown and typed as a percentage. */
    std::unique_ptr<juce::RangedAudioParameter> createPercentParameter (const char* suffix, const juce::String& label,
                                                                        ProcessorParameterFloat::SharedRange range,
                                                                        float defaultValue) const;

    /** 0 to 1, linear: one range object for every parameter that uses it. */
    static ProcessorParameterFloat::SharedRange unitRange();

    juce::Array<juce::String> givenShapeNames;
    juce::String destinationId;
    juce::String destinationName;
    juce::StringArray adsrIds;
    juce::StringArray lfoIds;
    juce::StringArray shapeNames;
    ohm::mppi::TimeUnit* timeUnit;

private:
    JUCE_DECLARE_NON_COPYABLE (XModProcessorParameterBase)
};

} // namespace korvane
