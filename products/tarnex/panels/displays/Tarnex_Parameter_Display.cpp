/*
 * Shows the current patch's name and keeps it up to date from two sources: the patch manager's
 * load and save callbacks, and the current patch's value tree. A "metadata" child added to that
 * tree shows its name at once and sets busy, which settleTimer clears when no undo or redo is
 * running. The inherited timer is separate and only ends the quick-save message.
 */
#include "tarnex/panels/displays/Tarnex_Parameter_Display.h"

#include "tarnex/processor/TarnexAudioProcessor.h"
#include "tarnex/patches/PatchManager.h"

namespace Tarnex
{
namespace
{
KVJuce_UniversalPatchManager* patchManagerOf (juce::AudioProcessorValueTreeState& state)
{
    // The cast gives null for any other processor, and the display then stays on the welcome text.
    auto* tarnex = dynamic_cast<TarnexAudioProcessor*> (&state.processor);
    return tarnex != nullptr ? &tarnex->getPatchManager() : nullptr;
}
} // namespace

Tarnex_Parameter_Display::Tarnex_Parameter_Display (juce::AudioProcessorValueTreeState& parameterState,
                                                    KVJuce_UniversalPatchManager* patches)
    : Parameter_Display (&parameterState),
      patchManager (patches != nullptr ? patches : patchManagerOf (parameterState)),
      undoManager (parameterState.undoManager)
{
    registerListeners();
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    setMainText (currentName());

    settleTimer.callback = [this]
    {
        // While an undo or redo runs, busy stays set and the text is left alone. Without an undo
        // manager the first tick finishes the wait.
        if (undoManager != nullptr && undoManager->isPerformingUndoRedo())
            return false;

        setMainText (mainText);
        busy.store (false);
        return true;
    };
}

Tarnex_Parameter_Display::~Tarnex_Parameter_Display()
{
    // The timer's callback captures this, so it is stopped before anything else is taken down.
    settleTimer.stopTimer();
    unregisterListeners();
}

void Tarnex_Parameter_Display::registerListeners()
{
    if (patchManager == nullptr)
        return;

    // Removing before adding keeps a repeated call from registering twice. A ValueTree listener
    // belongs to the handle it was added to, not to the shared data, which is why the tree is kept
    // in a member.
    patchManager->removeListener (this);
    patchManager->addListener (this);
    currentPatch.removeListener (this);
    currentPatch = patchManager->getCurrentPatch();
    currentPatch.addListener (this);
}

void Tarnex_Parameter_Display::unregisterListeners()
{
    if (patchManager != nullptr)
        patchManager->removeListener (this);

    currentPatch.removeListener (this);
}

juce::String Tarnex_Parameter_Display::currentName() const
{
    const auto name = patchManager != nullptr ? patchManager->getCurrentPatchName() : juce::String();
    return name.isNotEmpty() ? name : juce::String (welcomeText);
}

void Tarnex_Parameter_Display::updatePatchName()
{
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    setMainText (currentName());
}

void Tarnex_Parameter_Display::patchLoaded (KVJuce_UniversalPatchManager*)
{
    // The current-patch tree exists from the first load on: follow it from then.
    if (patchManager != nullptr && currentPatch != patchManager->getCurrentPatch())
    {
        currentPatch.removeListener (this);
        currentPatch = patchManager->getCurrentPatch();
        currentPatch.addListener (this);
    }

    setMainText (currentName());
    // Cancels the countdown of an earlier quick save, as the name is already back.
    stopTimer();
}

void Tarnex_Parameter_Display::patchSaved (KVJuce_UniversalPatchManager*)
{
    setMainText (quickSavedText);
    startTimer (displayTimeMs);
}

void Tarnex_Parameter_Display::timerCallback()
{
    setMainText (currentName());
    // Makes the repeating timer fire once per save.
    stopTimer();
}

void Tarnex_Parameter_Display::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    // Listeners also hear of children added deeper in the tree, so everything but metadata is
    // filtered out.
    if (! child.hasType ("metadata"))
        return;

    setMainText (child.getProperty ("name").toString());
    busy.store (true);
    settleTimer.startTimer (settleIntervalMs);
}

} // namespace Tarnex
