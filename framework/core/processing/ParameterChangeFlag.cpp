/*
 * Registers as a listener on the parameters that exist at construction and deregisters on
 * destruction; parameters added later raise nothing.
 */
#include "core/processing/ParameterChangeFlag.h"

namespace korvane
{

ParameterChangeFlag::ParameterChangeFlag (juce::AudioProcessor& processor) : owner (processor)
{
    for (auto* parameter : owner.getParameters())
        parameter->addListener (this);
}

ParameterChangeFlag::~ParameterChangeFlag()
{
    for (auto* parameter : owner.getParameters())
        parameter->removeListener (this);
}

} // namespace korvane
