/*
 * Writes the copied settings onto the chosen destination, finding each parameter by the
 * destination's ID plus the stored suffix; a suffix the state lacks is skipped.
 */
#include "tarnex/framework/xmod/XModClipboard.h"

void XModClipboard::paste()
{
    if (! hasContent || destination == nullptr || state == nullptr)
        return;

    if (state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();

    const auto prefix = destination->getParameterID();

    for (const auto& [suffix, value] : entries)
    {
        if (auto* parameter = state->getParameter (prefix + suffix))
        {
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
        }
    }
}
