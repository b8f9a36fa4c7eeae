/*
 * Keeps the padlock and overlay of an effect panel in step with its lock flag in processorData. A
 * click only writes the flag; the change returns through valueTreePropertyChanged to showLock, so
 * an undo or another writer takes the same path. A derived panel must call finishEffectPanel after
 * adding its controls and placeLampAndLock when it is resized.
 */
#include "tarnex/panels/effects/Tarnex_Effect_Panel_Base.h"

namespace Tarnex
{

Tarnex_Effect_Panel_Base::Tarnex_Effect_Panel_Base (Tarnex_Panel_With_Modded_Params& panel, juce::AudioProcessorValueTreeState& parameterState,
                                                    juce::ValueTree data, const juce::String& lockProperty, juce::StringArray group)
    : lockId (lockProperty), lockGroup (std::move (group)), processorData (std::move (data)), owner (panel),
      undoManager (parameterState.undoManager)
{
    onOffSwitch.imageSwitch.setLookAndFeel (&onOffLookAndFeel);
    lockSwitch.imageSwitch.setLookAndFeel (&lockLookAndFeel);
    lockSwitch.imageSwitch.setClickingTogglesState (true);

    processorData.addListener (this);
    showLock();

    lockSwitch.imageSwitch.onClick = [this]
    {
        if (undoManager != nullptr)
            undoManager->beginNewTransaction();

        // The button has already toggled when onClick runs, so this is the new state. A null undo
        // manager stores it without an undo step.
        processorData.setProperty (lockId, lockSwitch.imageSwitch.getToggleState(), undoManager);
    };
}

Tarnex_Effect_Panel_Base::~Tarnex_Effect_Panel_Base()
{
    processorData.removeListener (this);
    onOffSwitch.imageSwitch.setLookAndFeel (nullptr);
    lockSwitch.imageSwitch.setLookAndFeel (nullptr);
}

void Tarnex_Effect_Panel_Base::finishEffectPanel (const juce::String& stateParameterId)
{
    owner.initialiseImageSwitch (onOffSwitch, stateParameterId, false);
    // Later children lie in front: the padlock is added after the overlay so that it can still be
    // clicked to unlock. showLock then decides whether the overlay is visible.
    owner.addChildComponent (overlay);
    owner.addAndMakeVisible (lockSwitch.imageSwitch);
    showLock();
}

bool Tarnex_Effect_Panel_Base::isLocked() const
{
    return (bool) processorData.getProperty (lockId, false);
}

void Tarnex_Effect_Panel_Base::showLock()
{
    const auto locked = isLocked();
    lockSwitch.imageSwitch.setToggleState (locked, juce::dontSendNotification);
    overlay.setVisible (locked);
}

void Tarnex_Effect_Panel_Base::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property.toString() == lockId)
        showLock();
}

void Tarnex_Effect_Panel_Base::placeLampAndLock (juce::Rectangle<int> lamp, juce::Rectangle<int> lock)
{
    onOffSwitch.imageSwitch.setBounds (lamp);
    lockSwitch.imageSwitch.setBounds (lock);
    overlay.setBounds (owner.getLocalBounds());
}

} // namespace Tarnex
