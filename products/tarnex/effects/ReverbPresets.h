#pragma once

#include <juce_core/juce_core.h>

namespace Tarnex::ReverbPresets
{

constexpr int count = 5;

/** The built-in preset document n (0..count-1): root "savedParams" with one "PARAM" element
    (attributes "id" and "value") per setting, lines ended by CR LF. Empty for any other n. */
juce::String document (int n);

} // namespace Tarnex::ReverbPresets
