#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** How every image button of Tarnex shows its pictures: normal and hover alike, the pressed
    picture while down, each at full opacity with no tint, scaled to the button with its
    proportions kept; the whole button is hit. */
void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down);

/** The same pictures, but only where they are at least half opaque is the button hit: for
    buttons whose boxes reach over their neighbours' pictures. */
void takeClicksOnPictureOnly (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down);

} // namespace Tarnex
