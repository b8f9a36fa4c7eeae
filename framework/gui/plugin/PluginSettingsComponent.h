#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace korvane::gui
{

/** A plain description, shared by both families' settings dialogues. */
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

} // namespace korvane::gui
