#include "gui/forms/SliderAttachment.h"

#include "core/parameters/ProcessorParameterBase.h"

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
        const auto range = parameter.getNormalisableRange();
        auto* p = &parameter;

        juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end,
                                                      [range] (double, double, double proportion) { return (double) range.convertFrom0to1 ((float) proportion); },
                                                      [range] (double, double, double value) { return (double) range.convertTo0to1 ((float) value); },
                                                      [range] (double, double, double value) { return (double) range.snapToLegalValue ((float) value); } };
        sliderRange.interval = range.interval;
        sliderRange.skew = range.skew;
        sliderRange.symmetricSkew = range.symmetricSkew;
        slider.setNormalisableRange (sliderRange);
        slider.textFromValueFunction = [p] (double value) { return p->getText (p->convertTo0to1 ((float) value), 0); };
        slider.valueFromTextFunction = [p] (const juce::String& text) { return (double) p->convertFrom0to1 (p->getValueForText (text)); };
        slider.setDoubleClickReturnValue (true, (double) range.convertFrom0to1 (parameter.getDefaultValue()));
    }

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

bool SliderAttachment::isLocked() const
{
    const auto* lockable = dynamic_cast<const ProcessorParameterBase*> (&parameter);
    return lockable != nullptr && lockable->locked.load();
}

void SliderAttachment::parameterChanged (float newValue)
{
    if (! enabled || isLocked())
        return;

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
