#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A caption: the label as the look-and-feel draws it, with a line under its left 80 %.
    Message thread. */
class UnderlinedLabel : public juce::Label
{
public:
    UnderlinedLabel() : juce::Label ({}, {}) {}

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnderlinedLabel)
};

} // namespace tarnex_forms
} // namespace korvane::gui
