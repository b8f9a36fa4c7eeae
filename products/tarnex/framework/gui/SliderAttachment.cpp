#include "tarnex/framework/gui/SliderAttachment.h"

#include "tarnex/framework/gui/ParameterLock.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& boundParameter, juce::Slider& boundSlider,
                                    juce::UndoManager* undo)
    : slider (boundSlider),
      attachment (boundParameter, [this] (float value) { setValue (value); }, undo),
      parameter (boundParameter),
      undoManager (undo)
{
    slider.setName (parameter.getParameterID());

    const auto range = parameter.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end,
                                                  [range] (double, double, double proportion) { return (double) range.convertFrom0to1 ((float) proportion); },
                                                  [range] (double, double, double value) { return (double) range.convertTo0to1 ((float) value); },
                                                  [range] (double, double, double value) { return (double) range.snapToLegalValue ((float) value); } };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    auto* p = &parameter;
    slider.textFromValueFunction = [p] (double value) { return p->getText (p->convertTo0to1 ((float) value), 0); };
    slider.valueFromTextFunction = [p] (const juce::String& text) { return (double) p->convertFrom0to1 (p->getValueForText (text)); };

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
