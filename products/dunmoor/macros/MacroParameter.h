#pragma once

#include "core/macros/MacroParameter.h"

namespace Dunmoor
{

/** A voice's macro binding with the step sequencer's macro lane added to the macro's value.
    The lane is the same in every voice, so it also reaches the shared stages' bindings.
*/
class MacroParameter : public korvane::MacroParameter
{
public:
    using korvane::MacroParameter::MacroParameter;

    void applyMappings() override;

    /** The voice's sequencer lane for this macro; written by the macro stage. */
    float sequencerModulation = 0.0f;
};

} // namespace Dunmoor
