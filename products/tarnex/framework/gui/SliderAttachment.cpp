/*
 * Keeps a slider and a host parameter in step. Parameter changes come through the attachment into
 * setValue, which moves the slider silently; user moves go from sliderValueChanged to the
 * attachment, inside the gesture that the drag callbacks open and close. The enabled flag is
 * tested on each of these paths.
 */
#include "tarnex/framework/gui/SliderAttachment.h"

#include "gui/shared/ParameterLock.h"
#include "gui/shared/ParameterRange.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& boundParameter, juce::Slider& boundSlider,
                                    juce::UndoManager* undo)
    : slider (boundSlider),
      attachment (boundParameter, [this] (float value) { setValue (value); }, undo),
      parameter (boundParameter)
{
    slider.setName (parameter.getParameterID());

    // The range goes in before the value, because a slider constrains a value to the range it has
    // at that moment.
    takeParameterRange (slider, parameter);
    const auto& range = parameter.getNormalisableRange();
    slider.setDoubleClickReturnValue (true, (double) range.convertFrom0to1 (parameter.getDefaultValue()), juce::ModifierKeys());
    slider.setValue ((double) range.convertFrom0to1 (parameter.getValue()), juce::dontSendNotification);
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
}

void SliderAttachment::setValue (float value)
{
    if (! enabled || isLockedParameter (parameter))
        return;

    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue ((double) value, juce::dontSendNotification);
}

void SliderAttachment::refresh()
{
    if (! enabled)
        return;

    // With a linear range of 0 to 10 in steps of 0.5, a position of 0.52 gives 5.2 and snaps to
    // 5.0. ignoreCallbacks stays false here, so the later notification also reaches
    // sliderValueChanged.
    const auto& range = parameter.getNormalisableRange();
    const auto value = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    slider.setValue ((double) value, juce::sendNotificationAsync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks || ! enabled)
        return;

    attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

void SliderAttachment::sliderDragStarted (juce::Slider*)
{
    if (enabled)
        attachment.beginGesture();
}

void SliderAttachment::sliderDragEnded (juce::Slider*)
{
    if (enabled)
        attachment.endGesture();
}

} // namespace tarnex_forms
} // namespace korvane::gui
