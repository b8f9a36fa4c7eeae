#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures the cross-modulation sections' controls are drawn from. Message thread. */
namespace Tarnex::XModImages
{

juce::Image whiteFaderCap();
juce::Image smallKnob();

} // namespace Tarnex::XModImages
