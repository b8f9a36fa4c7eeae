#pragma once

#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace Tarnex
{

/** Tarnex's patch manager: the earlier manager, with patch data applied only to host
    parameters that patches may change. A parameter excluded from patches ("Record") or
    locked by one of the lock switches keeps its value when a patch loads. Message thread,
    like its base.
*/
class Tarn_PatchManager final : public KVJuce_UniversalPatchManager
{
public:
    using KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager;

    /** Nothing during an undo or redo; else each "PARAM" child naming an included, unlocked
        parameter with a finite value sets it, snapped to its range. */
    void applyParameterData (juce::ValueTree parameterData) override;
};

} // namespace Tarnex
