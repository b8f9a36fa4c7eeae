#pragma once

#include "gui/shared/TranslucentOverlay.h"
#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"

namespace Tarnex
{

/** What the distortion, delay and reverb panels share: the effect's on/off lamp bound to its
    state parameter, and the padlock, which writes the effect's lock flag into
    "processor_data" as an undo step of its own and covers the panel while the flag is on.
    Message thread. */
class Tarnex_Effect_Panel_Base : public juce::ValueTree::Listener
{
public:
    Tarnex_Effect_Panel_Base (Tarnex_Panel_With_Modded_Params& owner, juce::AudioProcessorValueTreeState& state,
                              juce::ValueTree processorData, const juce::String& lockId, juce::StringArray lockGroup);
    ~Tarnex_Effect_Panel_Base() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    bool isLocked() const;

    FXOnOffSwitchLookAndFeel onOffLookAndFeel;
    FXLockSwitchLookAndFeel lockLookAndFeel;
    korvane::gui::TranslucentOverlay overlay { 0.4f };
    KV_ImageSwitchWrapper onOffSwitch;
    KV_ImageSwitchWrapper lockSwitch;
    const juce::String lockId;
    const juce::StringArray lockGroup;

protected:
    juce::ValueTree processorData;

    /** Binds the lamp to the state parameter (with undo, MIDI-mappable), then lays the overlay
        and the padlock over every control the panel has added so far. */
    void finishEffectPanel (const juce::String& stateParameterId);
    void placeLampAndLock (juce::Rectangle<int> lamp, juce::Rectangle<int> lock);

private:
    void showLock();

    Tarnex_Panel_With_Modded_Params& owner;
    juce::UndoManager* const undoManager;
};

} // namespace Tarnex
