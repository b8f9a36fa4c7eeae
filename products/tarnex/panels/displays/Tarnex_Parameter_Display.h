#pragma once

#include "core/listeners/Timer.h"
#include "tarnex/framework/gui/Parameter_Display.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace Tarnex
{

class KVJuce_Slider;

/** The header's display: the current patch's name ("Welcome to Tarnex" while it has none),
    and "Patch Quick Saved" for four seconds after a quick save. It shows no parameter values.
    After a load it stays busy until the undo manager is idle, then shows the name again.
    Message thread. */
class Tarnex_Parameter_Display final : public korvane::gui::Parameter_Display,
                                       public KVJuce_UniversalPatchManager::Listener,
                                       public juce::ValueTree::Listener
{
public:
    static constexpr const char* welcomeText = "Welcome to Tarnex";
    static constexpr const char* quickSavedText = "Patch Quick Saved";
    static constexpr int settleIntervalMs = 10;

    /** The patch manager is the state's processor's when none is given (null: only the welcome). */
    explicit Tarnex_Parameter_Display (juce::AudioProcessorValueTreeState& state, KVJuce_UniversalPatchManager* patchManager = nullptr);
    ~Tarnex_Parameter_Display() override;

    void registerListeners() override;
    void unregisterListeners() override;
    void updatePatchName() override;

    void patchLoaded (KVJuce_UniversalPatchManager*) override;
    void patchSaved (KVJuce_UniversalPatchManager*) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;

    void handleAsyncUpdate() override {}
    void timerCallback() override;

    /** The control the header marks (it selects cross-modulation destinations, not texts). */
    KVJuce_Slider* selectedSlider = nullptr;

private:
    juce::String currentName() const;

    KVJuce_UniversalPatchManager* const patchManager;
    juce::ValueTree currentPatch;
    korvane::Timer settleTimer;
    juce::UndoManager* const undoManager;
};

} // namespace Tarnex
