#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// Each side is compiled in a unit that sees one family only; the test sees neither.
namespace korvane::test
{
struct FamilyAnswer
{
    std::string attachmentType;
    std::string mappableType;
    juce::String sliderName;
};

FamilyAnswer askCoreFamily (juce::RangedAudioParameter& parameter);
FamilyAnswer askTarnexFamily (juce::RangedAudioParameter& parameter);
} // namespace korvane::test
