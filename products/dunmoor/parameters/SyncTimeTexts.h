#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Texts of the durations that follow a sync switch: seconds while it is off, quarter-note
// beats shown as note divisions while it is on.

namespace Dunmoor::SyncTimeTexts
{

/** Note divisions by their length in quarter-note beats, ascending. */
using DivisionMap = std::vector<std::pair<float, juce::String>>;

/** The beat values a synced parameter snaps to, ascending. */
const std::vector<float>& lfoRateSyncValues();
const std::vector<float>& lfoDelaySyncValues();
const std::vector<float>& delayTimeSyncValues();

const DivisionMap& divisionNames();
const DivisionMap& divisionNamesWithOff();

/** The LFO period: shown as its rate in hertz while free. */
juce::String lfoRateText (float value, bool synced);
float lfoRateValue (const juce::String& text, bool synced);

/** The LFO's delay before it starts: milliseconds while free, its shortest synced value is "Off". */
juce::String lfoDelayText (float value, bool synced);
float lfoDelayValue (const juce::String& text, bool synced);

/** The echo time: milliseconds while free. */
juce::String delayTimeText (float value, bool synced);
float delayTimeValue (const juce::String& text, bool synced);

/** The division name of the sync value nearest to v, or that value in general form when the
    map has no name for it. */
juce::String syncedText (const std::vector<float>& syncValues, const DivisionMap& names, float value);

/** The value of the first division (shortest first) whose name is exactly the text. */
bool syncedValue (const DivisionMap& names, const juce::String& text, float& value);

} // namespace Dunmoor::SyncTimeTexts
