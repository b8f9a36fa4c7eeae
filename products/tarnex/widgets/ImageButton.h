#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** Tarnex's image button of the framework: a two-frame strip, normal above pressed, shown as
    Tarnex's image buttons show theirs. A click leaves the keyboard focus where it was. */
class ImageButton : public juce::ImageButton
{
public:
    explicit ImageButton (const juce::Image& twoFrameStrip);

private:
    juce::Image downImage, normalImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButton)
};

} // namespace tarnex_forms
} // namespace korvane::gui
