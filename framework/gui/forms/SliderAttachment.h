#pragma once

#include "gui/family/CoreForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{
inline namespace core_forms
{

/** Binds a slider to a host parameter through a juce::ParameterAttachment.

    The slider is renamed after the parameter's ID and, with takeRange, gets the parameter's
    range, value texts and default. While `enabled`, a drag sets the parameter as one gesture
    on the undo manager and parameter changes move the slider; while not, neither happens.
    Changes of a locked korvane parameter do not move the slider. Parameter changes reach the
    slider on the message thread (the attachment stores them atomically elsewhere). */
class SliderAttachment final : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager = nullptr,
                      bool takeRange = true, bool enabled = true);
    ~SliderAttachment() override;

    /** May be changed at any time. */
    bool enabled = true;

    /** Moves the slider to the parameter's value (when enabled). */
    void sendInitialUpdate();

private:
    void parameterChanged (float newValue);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};

} // namespace core_forms
} // namespace korvane::gui
