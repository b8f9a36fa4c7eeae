#pragma once

#include "gui/family/CoreForms.h"

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::gui
{
inline namespace core_forms
{

struct PluginSettingsComponent
{
    /** One drop-down of the settings dialogue: its choices, its label, and the key of the int
        property that holds the chosen index. */
    struct Setting
    {
        juce::StringArray options;
        juce::String label;
        juce::Identifier key;
    };
};

} // namespace core_forms
} // namespace korvane::gui
