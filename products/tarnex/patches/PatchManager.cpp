/*
 * Applies the parameter values of a patch one by one, passing over those whose parameter is
 * unknown, left out of patches or locked.
 */
#include "tarnex/patches/PatchManager.h"

#include "core/parameters/ProcessorParameterBase.h"

namespace Tarnex
{

void Tarn_PatchManager::applyParameterData (juce::ValueTree parameterData)
{
    if (auto* undo = getUndoManager(); undo != nullptr && undo->isPerformingUndoRedo())
        return;

    auto& state = getParameterState();

    for (const auto& child : parameterData)
    {
        auto* parameter = state.getParameter (child["id"].toString());

        if (parameter == nullptr)
            continue;

        // A parameter of another class has neither flag, so its value is applied like that of an
        // unlocked one.
        if (const auto* base = dynamic_cast<const korvane::ProcessorParameterBase*> (parameter))
            if (! base->includeInPatch || base->locked.load())
                continue;

        applyParameterValue (child);
    }
}

} // namespace Tarnex
