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
    bool altClickResets = false;
};

/** Whether an Alt-click on the attached slider returns it to the parameter's default: the
    core attachment's reset takes one, Tarnex's only a double-click. */
inline bool altClickResets (juce::Slider& slider, juce::RangedAudioParameter& parameter)
{
    const auto away = parameter.convertFrom0to1 (parameter.getDefaultValue() < 0.5f ? 0.9f : 0.1f);
    slider.setBounds (0, 0, 50, 50);
    slider.setValue (away, juce::dontSendNotification);

    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, alt, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &slider, &slider, now, { 5.0f, 5.0f }, now, 1, false);
    slider.mouseDown (click);
    slider.mouseUp (click);
    return std::abs (slider.getValue() - away) > 1.0e-6;
}

FamilyAnswer askCoreFamily (juce::RangedAudioParameter& parameter);
FamilyAnswer askTarnexFamily (juce::RangedAudioParameter& parameter);
} // namespace korvane::test
