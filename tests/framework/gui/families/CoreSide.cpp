/*
 * Attaches a fresh slider to the parameter through the core forms and returns their typeid names,
 * the slider's name and the outcome of an Alt-click.
 */
#include "FamilySides.h"

#include "gui/forms/MidiMappable_GUI_Base.h"
#include "gui/forms/SliderAttachment.h"

#include <typeinfo>

namespace korvane::test
{
FamilyAnswer askCoreFamily (juce::RangedAudioParameter& parameter)
{
    juce::Slider slider;
    korvane::gui::SliderAttachment attachment (parameter, slider, nullptr);
    return { typeid (korvane::gui::SliderAttachment).name(), typeid (korvane::gui::MidiMappable_GUI_Base).name(),
             slider.getName(), altClickResets (slider, parameter) };
}
} // namespace korvane::test
