#pragma once

#include "core/parameters/ProcessorParameterBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{

/** Whether a host parameter is one of the products' lockable parameters with its lock set:
    then outside changes must leave the controls bound to it where they are. */
inline bool isLockedParameter (const juce::RangedAudioParameter& parameter)
{
    const auto* lockable = dynamic_cast<const ProcessorParameterBase*> (&parameter);
    return lockable != nullptr && lockable->locked.load();
}

} // namespace korvane::gui
