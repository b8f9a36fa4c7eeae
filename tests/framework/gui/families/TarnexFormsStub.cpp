/*
 * Gives the tarnex_forms classes just enough behaviour to be told apart: family() answers
 * "tarnex", and the attachment only names its slider, without linking any values.
 */
#include "TarnexFormsStub.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

SliderAttachment::SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager*)
{
    slider.setName ("tarnex:" + parameter.getParameterID());
}

const char* SliderAttachment::family() { return "tarnex"; }

MidiMappable_GUI_Base::MidiMappable_GUI_Base (juce::Component&) {}
MidiMappable_GUI_Base::~MidiMappable_GUI_Base() = default;
const char* MidiMappable_GUI_Base::family() { return "tarnex"; }

} // namespace tarnex_forms
} // namespace korvane::gui
