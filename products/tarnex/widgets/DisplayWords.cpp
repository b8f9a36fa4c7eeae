/*
 * Builds the display's word lists, each a local static created on first use and returned by
 * reference, so callers may keep a pointer to it. The position in a list is the value shown, so
 * reordering entries changes what a value means.
 */
#include "tarnex/widgets/DisplayWords.h"

namespace Tarnex::DisplayWords
{

const juce::StringArray& keys()
{
    static const juce::StringArray list { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return list;
}

const juce::StringArray& noteNames()
{
    static const juce::StringArray list = []
    {
        juce::StringArray names (keys());

        // The copied key names already fill 0 to 11. Note 61 gives 61 % 12 = 1 and 61 / 12 - 1 =
        // 4, hence "C#4".
        for (int note = 12; note < 128; ++note)
            names.add (keys()[note % 12] + juce::String (note / 12 - 1));

        return names;
    }();
    return list;
}

const juce::StringArray& scales()
{
    static const juce::StringArray list { "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor" };
    return list;
}

const juce::StringArray& sequenceDirections()
{
    static const juce::StringArray list { "Forwards", "Backwards", "Forwards/Backwards", "Random" };
    return list;
}

const juce::StringArray& upDownRandom()
{
    static const juce::StringArray list { "Upwards", "Downwards", "Random" };
    return list;
}

} // namespace Tarnex::DisplayWords
