#pragma once

#include "core/xmod/XModProcessorParameterBase.h"

namespace Dunmoor
{

/** Dunmoor's description of a cross-modulation destination: its LFO offers a start phase in
    place of the resync setting, plus a retrigger switch, and its beat texts show a quarter of
    the value without a unit. */
class XModProcessorParameterBase : public korvane::XModProcessorParameterBase
{
public:
    using korvane::XModProcessorParameterBase::XModProcessorParameterBase;

    /** The framework's seven LFO sub-parameters with "LfoResync" as "LFO Phase", then "LfoRetrigger". */
    ParameterList getLfoParameters() const override;

    juce::String getTimeText (float beats) const override;
};

} // namespace Dunmoor
