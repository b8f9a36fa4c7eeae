#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvane::art
{

/** A product's parameter set, read for the value texts its displays print. */
struct ParameterSource
{
    virtual ~ParameterSource() = default;
    virtual juce::RangedAudioParameter* find (const juce::String& id) = 0;
};

using MakeParameters = std::unique_ptr<ParameterSource> (*)();

/** The text each frame of a display or value strip shows, from a manifest "texts" option:

        param:<ID>            the parameter's own text for each whole value of its range
        numbers:<from>:<to>   whole numbers; the option "suffix" is appended ("%")
        list:<a>,<b>,...      the given words
        notes:<first>[:<o>]   note names from MIDI note <first> on (middle C is C<o>, C3 unless given)
        keys:<a>,<b>,...      "OFF", then each of the twelve keys with <a>, then with <b>, ...
        octaves:<first>       "OCT <n>" from n = first on
        scales                "OFF", then a key and scale for each of 48 values

    Holds the product's parameter set (built on first use); message thread only. */
class ValueTexts
{
public:
    explicit ValueTexts (MakeParameters makeParameters);
    ~ValueTexts();

    /** The texts, or a failed result naming what is wrong (unknown parameter, bad spec). */
    juce::Result get (const juce::String& spec, juce::StringArray& out) const;

private:
    MakeParameters make;
    mutable std::unique_ptr<ParameterSource> parameters;
};

} // namespace korvane::art
