#pragma once

#include "gui/family/CoreForms.h"
#include "gui/forms/Parameter_Display.h"
#include "gui/forms/Slider.h"

namespace korvane::gui
{
inline namespace core_forms
{

/** The display of a cross-modulation panel: the sub-parameter last changed or pressed, as its
    modulator name, ": " and its value, highlighted for 4000 ms; then the name alone, dimmed.

    It follows the LFO (type lfo) or envelope (type envelope) sub-parameters of every
    destination of the state, from any thread (stored atomically, shown asynchronously), and
    the presses of the sliders it is added to as a listener. */
class XMod_Parameter_Display : public Parameter_Display,
                               public Slider::Listener,
                               private juce::AudioProcessorValueTreeState::Listener
{
public:
    enum XModType { lfo = 0, envelope = 1 };

    static constexpr juce::uint8 highlightedAlpha = 255;
    static constexpr juce::uint8 dimmedAlpha = 178;

    XMod_Parameter_Display (juce::AudioProcessorValueTreeState& state, XModType type);
    ~XMod_Parameter_Display() override;

    void setTextDimmed();
    void setTextHighlighted();

    /** The modulator name a sub-parameter shows under. */
    static juce::String getModulatorName (juce::RangedAudioParameter& parameter);

    void sliderPressed (Slider& slider) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

private:
    void setTextAlpha (juce::uint8 alpha);
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    const XModType type;
    juce::StringArray listenedIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMod_Parameter_Display)
};

} // namespace core_forms
} // namespace korvane::gui
