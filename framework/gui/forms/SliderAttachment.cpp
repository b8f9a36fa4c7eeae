/*
 * Carries values both ways between a slider and a parameter. Parameter changes arrive through the
 * attachment and move the slider; slider changes go back as part of the gesture opened at drag
 * start. ignoreCallbacks breaks the loop between the two.
 */
#include "gui/forms/SliderAttachment.h"

#include "gui/shared/ParameterLock.h"
#include "gui/shared/ParameterRange.h"

namespace korvane::gui
{
inline namespace core_forms
{

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& boundParameter, juce::Slider& boundSlider,
                                    juce::UndoManager* undoManager, bool takeRange, bool isEnabled)
    : enabled (isEnabled),
      slider (boundSlider),
      parameter (boundParameter),
      attachment (boundParameter, [this] (float value) { parameterChanged (value); }, undoManager)
{
    slider.setName (parameter.getParameterID());

    if (takeRange)
    {
        takeParameterRange (slider, parameter);
        slider.setDoubleClickReturnValue (true, (double) parameter.getNormalisableRange().convertFrom0to1 (parameter.getDefaultValue()));
    }

    // Must follow the range setup, as the slider would limit the value to its previous range.
    sendInitialUpdate();
    slider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
}

void SliderAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void SliderAttachment::parameterChanged (float newValue)
{
    if (! enabled || isLockedParameter (parameter))
        return;

    // The notification has to be synchronous: it then arrives while the flag is set, and
    // sliderValueChanged does not write the value back to the parameter.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue ((double) newValue, juce::sendNotificationSync);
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

} // namespace core_forms
} // namespace korvane::gui
