#pragma once

#include <juce_core/juce_core.h>

namespace Tarnex
{

/** What the panels ask of the cross-modulation panel: show the cross-modulation of this
    destination. Message thread. */
class XModSelection
{
public:
    virtual ~XModSelection() = default;
    virtual void setSelectedParameter (const juce::String& parameterId) = 0;
};

} // namespace Tarnex
