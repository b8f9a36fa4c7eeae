#include "tarnex/parameters/ValueTexts.h"

#include "core/parameters/DefaultValueTexts.h"
#include "tarnex/framework/xmod/XModProcessorParameterGenerator.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/NumberTexts.h"

#include <cmath>

namespace Tarnex
{

using korvane::ohm::mppi::TimeUnit;

namespace Texts
{
    juce::String ppcLfoPeriodText (const TimeUnit& unit, float beats)
    {
        constexpr int width = 6;
        const int mode = unit.getDisplayMode();
        const double seconds = unit.beatsToSeconds (beats);

        char text[width + 1] = {};
        unit.timeToText (text, mode == TimeUnit::milliseconds ? seconds / 1000.0 : seconds, width);
        return juce::String (text) + (mode == TimeUnit::beats ? " Beats" : " S");
    }

    float typedTimeInBeats (const TimeUnit& unit, const juce::String& text, float lowest, float highest)
    {
        bool ok = true;
        const double seconds = unit.readTypedTime (text.toRawUTF8(), ok);

        if (! ok)
            return korvane::leadingFloatValue (text);

        return juce::jlimit (lowest, highest, static_cast<float> (unit.secondsToBeats (seconds)));
    }

    juce::String delayTimeText (const TimeUnit& unit, float beats)
    {
        if (! unit.isSynced())
        {
            const double seconds = unit.beatsToSeconds (beats);
            return generalFormat (std::round (seconds * 10000.0) / 10000.0) + " S";
        }

        return BeatTables::snappedFractionName (BeatTables::delaySyncRates, beats) + " Beats";
    }

    juce::String lfoFrequencyText (const TimeUnit& unit, float hertz, bool synced)
    {
        // The period in beats at 120 beats per minute, whatever the host tempo.
        if (synced)
            return unit.beatsToText (2.0f / hertz) + " Beats";

        return generalFormat (hertz) + "Hz";
    }

    juce::String scaleName (int value)
    {
        if (value <= 0)
            return "Off";

        static const char* const keys[] = { "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#" };
        const char* const scaleWord = value <= 13 ? " Major" : value <= 25 ? " Harmonic Minor"
                                    : value <= 37 ? " Melodic Minor" : " Natural Minor";
        return juce::String (keys[value % 12]) + scaleWord;
    }

    namespace
    {
        const WordList arpeggiatorOrders { { "Up", "Down", "Up/Down", "Random" }, {}, -1 };
        const WordList sequencerOrders { { "Forwards", "Backwards", "Forwards/Backwards", "Random" }, {}, -1 };
        constexpr int arpeggiatorMode = 2;
    }

    juce::String noteOrderText (int value, int sequencerMode)
    {
        return (sequencerMode == arpeggiatorMode ? arpeggiatorOrders : sequencerOrders).text (value);
    }

    int noteOrderValue (const juce::String& text)
    {
        const auto trimmed = text.trim();
        const int position = arpeggiatorOrders.words.indexOf (trimmed, true);
        return position >= 0 ? position : sequencerOrders.value (trimmed);
    }
} // namespace Texts

juce::String WordList::text (int value) const
{
    return juce::isPositiveAndBelow (value, words.size()) ? words[value] : fallback;
}

int WordList::value (const juce::String& text) const
{
    const auto trimmed = text.trim();
    const int position = words.indexOf (trimmed, true);

    if (position >= 0)
        return position;

    if (fallback.isNotEmpty() && trimmed.equalsIgnoreCase (fallback))
        return fallbackValue;

    return korvane::leadingIntValue (trimmed);
}

bool WordPair::value (const juce::String& text) const
{
    const auto trimmed = text.trim();

    if (trimmed.equalsIgnoreCase (whenTrue))
        return true;

    if (trimmed.equalsIgnoreCase (whenFalse))
        return false;

    return korvane::boolValueForText (trimmed);
}

namespace Words
{
    const WordPair onOff { "On", "Off" };
    const WordPair noiseType { "White", "Pink" };
    const WordPair keySource { "S/H", "Keyboard" };
    const WordPair lfoSource { "S/H", "LFO Sine" };
    const WordPair envelopeSource { "ADSR", "AR" };
    const WordPair crossFeedback { "Crossover", "Normal" };
    const WordPair panMode { "Random", "Spread" };

    const WordList keyboardMode { { "Mono", "Legato", "Duo" }, "Poly", 3 };
    const WordList repeat { { "Auto", "Off" }, "Keyboard Repeat", 2 };
    const WordList sequencerRate { { "2/4", "2/4t", "1/4.", "1/4", "1/4t", "1/8.", "1/8", "1/8t", "1/16.", "1/16",
                                     "1/16t", "1/32", "1/48", "1/64" }, {}, -1 };
    const WordList noteNames { { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }, {}, -1 };
    const WordList scale { { "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor" }, {}, -1 };
    const WordList sequencerMode { { "Seq", "Off", "Arp" }, {}, -1 };
    const WordList randomRange { { "C4 - C5", "C3 - C5", "C3 - C6", "C2 - C6" }, {}, -1 };
} // namespace Words

} // namespace Tarnex
