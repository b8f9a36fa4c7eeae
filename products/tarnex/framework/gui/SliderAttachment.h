#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** Binds a slider to a host parameter through a juce::ParameterAttachment.

    The slider is renamed after the parameter's ID and takes the parameter's range (skew and
    conversions included), its value texts, and its default as the double-click value; no
    modifier turns a single click into that reset. A drag is one change gesture on the undo
    manager. Changes of a locked parameter leave the slider where it is. While `enabled` is
    false the slider and the parameter ignore each other in both directions; it may be set at
    any time. Message thread. */
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager);
    ~SliderAttachment() override;

    bool enabled = true;

    /** Moves the slider to the parameter's value, clamped and snapped, notifying its listeners
        asynchronously. */
    virtual void refresh();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

protected:
    /** The parameter changed to value (in its own range). */
    virtual void setValue (float value);

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    juce::ParameterAttachment attachment;
    juce::RangedAudioParameter& parameter;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};

} // namespace tarnex_forms
} // namespace korvane::gui
