#pragma once

#include "gui/family/CoreForms.h"

#include <juce_core/juce_core.h>

namespace korvane::gui
{
inline namespace core_forms
{

/** Tells the settings dialogue the product's version, for its title line. A processor derives
    from it; this header needs nothing of the GUI, so a processor can include it. */
struct ProductVersion
{
    virtual ~ProductVersion() = default;
    virtual juce::String getProductVersion() const = 0;
};

} // namespace core_forms
} // namespace korvane::gui
