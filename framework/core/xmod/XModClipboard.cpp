/*
 * Carries copied modulation settings over to another destination, finding each target parameter by
 * joining the destination's ID with the stored suffix.
 */
#include "core/xmod/XModClipboard.h"

namespace korvane
{

void XModClipboard::paste()
{
    if (! hasContent || destination == nullptr || state == nullptr)
        return;

    if (state->undoManager != nullptr)
        state->undoManager->beginNewTransaction (juce::String());

    const auto destinationId = destination->getParameterID();

    for (const auto& [suffix, value] : entries)
    {
        if (auto* parameter = state->getParameter (destinationId + suffix))
        {
            // The value is already normalised, so it goes in unconverted; setValue by itself
            // notifies no listener.
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
        }
    }
}

} // namespace korvane
