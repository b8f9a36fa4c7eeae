#pragma once

// Stand-ins for Tarnex's own forms of framework GUI names, with the same spelling and the
// same constructor signatures, so one test program can link both families.
#include "gui/family/TarnexForms.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class SliderAttachment
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager);
    static const char* family();
};

class MidiMappable_GUI_Base
{
public:
    explicit MidiMappable_GUI_Base (juce::Component& owner);
    virtual ~MidiMappable_GUI_Base();
    static const char* family();
};

} // namespace tarnex_forms
} // namespace korvane::gui
