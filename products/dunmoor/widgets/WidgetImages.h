#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Dunmoor::Components
{

/** An image a widget asks the data container for, with the frame count it draws it with. */
struct WidgetImage
{
    juce::String name;
    int frames;
};

/** Every image the widgets name themselves (knob, switch, button and display types, coronas,
    focus corners, inc/dec buttons, wheel, keys, loop markers) and the padlock and view-switch
    images their panels hand to toggles. The art manifest must hold each with these frames. */
std::vector<WidgetImage> getWidgetImages();

} // namespace Dunmoor::Components
