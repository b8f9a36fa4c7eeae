#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A text display: a name label on the left 70 % and an editable value label on the rest.

    Derived displays decide what a reported parameter change shows (handleAsyncUpdate, on the
    message thread) and what the display timer restores. parameterChanged may come from any
    thread: it only stores the parameter and value atomically and triggers the update, which
    runs at once when already on the message thread. While busy, changes are ignored. */
class Parameter_Display : public juce::Component,
                          public juce::AudioProcessorValueTreeState::Listener,
                          public juce::AsyncUpdater,
                          public juce::Timer
{
public:
    /** The value label: hidden until a value shows, right-justified, edited on a single click,
        keeping its text when it loses focus. */
    class ParamValueLabel : public juce::Label
    {
    public:
        ParamValueLabel();
    };

    static constexpr int displayTimeMs = 4000;

    explicit Parameter_Display (juce::AudioProcessorValueTreeState* state);
    ~Parameter_Display() override;

    virtual void registerListeners() = 0;
    virtual void unregisterListeners() = 0;
    virtual void updatePatchName() = 0;

    /** Shows text on the name label alone. */
    void setMainText (const juce::String& text);
    const juce::String& getMainText() const noexcept { return mainText; }

    /** Empties both labels. */
    void clearText();

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void resized() override;

    juce::Label& getNameLabel() noexcept       { return nameLabel; }
    ParamValueLabel& getValueLabel() noexcept  { return valueLabel; }
    juce::RangedAudioParameter* getCurrentParameter() const noexcept { return currentParameter.load(); }
    double getNewValue() const noexcept        { return newValue.load(); }

protected:
    /** What a typed value does (derived displays wire it to the value label): a text that is
        one number after its letters go sets the current parameter through its own text
        conversion, notifying the host; any other text re-runs the update, which restores the
        value text. */
    void applyTypedValue();

    juce::AudioProcessorValueTreeState* const state;
    juce::Label nameLabel;
    std::atomic<bool> busy { false };
    std::atomic<juce::RangedAudioParameter*> currentParameter { nullptr };
    std::atomic<double> newValue { 0.0 };
    juce::String mainText;
    juce::Font font;
    ParamValueLabel valueLabel;

private:
    JUCE_DECLARE_NON_COPYABLE (Parameter_Display)
};

} // namespace tarnex_forms
} // namespace korvane::gui
