#pragma once

#include <juce_core/juce_core.h>

namespace Dunmoor
{

/** The reverb panel's name of a reverb type: "1 (Slapback)" ... "5 (Huge)" for 0 to 4, empty
    for any other index. */
juce::String getReverbTypeName (int index);

} // namespace Dunmoor
