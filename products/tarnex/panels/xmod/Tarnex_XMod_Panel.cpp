/*
 * Hosts the LFO and envelope panels for one selected modulation destination, with copy, paste,
 * clear and sync controls and an overlay that covers everything while the destination's effect is
 * locked. The selected id lives in one string that both child panels read by pointer, so a new
 * selection writes the string first and refreshes them afterwards. The shared clipboard also
 * remembers the destination, which lets a newly built panel start from the earlier selection. Lock
 * changes arrive as property changes of the processor's tree and are brought to the message thread
 * before the overlay is touched.
 */
#include "tarnex/panels/xmod/Tarnex_XMod_Panel.h"

#include "core/parameters/ModulatorParameters.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/LockLists.h"
#include "tarnex/widgets/ImageButtonSetup.h"
#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

#include <algorithm>
#include <iterator>

namespace Tarnex
{
namespace
{
namespace ID = ParameterIDs;

// Ties a lock's property name to the function that lists the parameters it covers. The list is
// fetched when needed, not while this static table is being set up.
struct LockGroup
{
    const char* property;
    juce::StringArray (*parameterIds)();
};

const LockGroup lockGroups[] {
    { "ReverbLock", &LockLists::reverbLock },
    { "DelayLock", &LockLists::delayLock },
    { "DistortionLock", &LockLists::distortionLock },
};

// An id counts as a destination only if a parameter exists for every cross-modulation suffix; a
// single missing one rejects it.
bool isDestination (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    for (const auto& suffix : ID::xmodSuffixes)
        if (state.getParameter (id + suffix) == nullptr)
            return false;

    return true;
}

void resetToDefault (juce::RangedAudioParameter& parameter)
{
    // Both calls use the normalised 0 to 1 scale, so no conversion is needed.
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
}
} // namespace

// The initialiser list depends on member order: getSelectedParameterId reads clipboard and writes
// selectedParameterId, so both must be declared before lfoPanel, and lfoPanel before
// envelopePanel, which takes the address of the string already filled in.
Tarnex_XMod_Panel::Tarnex_XMod_Panel (juce::AudioProcessorValueTreeState& parameterState, juce::ValueTree data,
                                      KVJuce_UniversalPatchManager* patches, juce::Component& reference,
                                      XModClipboard& sharedClipboard, korvane::gui::KVJuce_UPB_AlertManager& alerts)
    : Tarnex_GUI_Base (parameterState, reference),
      copyButton (loadWidgetImage (ImageNames::squarePushButton)),
      pasteButton (loadWidgetImage (ImageNames::squarePushButton)),
      clearButton (loadWidgetImage (ImageNames::squarePushButton)),
      syncSwitch (loadWidgetImage (ImageNames::squarePushButton)),
      clipboard (sharedClipboard),
      patchManager (patches),
      lfoPanel (parameterState, &getSelectedParameterId(), reference),
      envelopePanel (parameterState, &selectedParameterId, reference),
      processorData (std::move (data)),
      alertManager (alerts)
{
    clipboard.state = &state;

    // A destination already in the clipboard is kept, since the selection was just taken from it.
    // Only an empty clipboard is given the default one.
    if (clipboard.destination == nullptr)
        clipboard.destination = state.getParameter (selectedParameterId);

    addAndMakeVisible (lfoPanel);
    addAndMakeVisible (envelopePanel);

    const std::pair<KV_PushButtonWrapper*, void (Tarnex_XMod_Panel::*)()> buttons[] {
        { &copyButton, &Tarnex_XMod_Panel::copyButtonClicked },
        { &pasteButton, &Tarnex_XMod_Panel::pasteButtonClicked },
        { &clearButton, &Tarnex_XMod_Panel::clearButtonClicked },
    };

    for (auto [wrapper, action] : buttons)
    {
        addAndMakeVisible (*wrapper->button);
        // The three boxes overlap their neighbours' pictures: a click goes to the picture under it.
        takeClicksOnPictureOnly (*wrapper->button, wrapper->button->normalPicture(), wrapper->button->downPicture());
        wrapper->button->setLookAndFeel (&squarePushLookAndFeel);
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        wrapper->button->onClick = [this, action = action] { (this->*action)(); };
    }

    initialiseSyncSwitch (syncSwitch, ID::XModSync);

    selectedDisplay = std::make_unique<Tarnex_Selected_XMod_Parameter_Display> (&state);
    selectedDisplay->selectedParameterId = selectedParameterId;
    selectedDisplay->updatePatchName();
    addAndMakeVisible (*selectedDisplay);

    if (patchManager != nullptr)
    {
        // Removing first means the panel is not registered twice.
        patchManager->removeListener (this);
        patchManager->addListener (this);
    }

    // Added hidden; updateLockOverlay at the end of the constructor decides whether it shows.
    addChildComponent (lockOverlay);
    processorData.addListener (this);
    // Comes before the overlay update, so that a locked destination's overlay ends up above the
    // display too.
    selectedDisplay->toFront (false);
    updateLockOverlay();
}

Tarnex_XMod_Panel::~Tarnex_XMod_Panel()
{
    cancelPendingUpdate();
    processorData.removeListener (this);

    if (patchManager != nullptr)
        patchManager->removeListener (this);

    // The buttons must drop the shared look-and-feel before the members are destroyed.
    for (auto* wrapper : { &copyButton, &pasteButton, &clearButton })
        wrapper->button->setLookAndFeel (nullptr);

    syncSwitch.imageSwitch.setLookAndFeel (nullptr);
}

const juce::String& Tarnex_XMod_Panel::getSelectedParameterId()
{
    // More than a getter: it overwrites the stored id with the clipboard's destination, or with
    // the default when there is none. The reference returned is to the member that the child
    // panels point at.
    selectedParameterId = clipboard.destination != nullptr ? clipboard.destination->getParameterID()
                                                           : juce::String (defaultDestination);
    return selectedParameterId;
}

void Tarnex_XMod_Panel::setSelectedParameter (const juce::String& id)
{
    // Choosing the current id again, or one that is no destination, leaves the selection,
    // clipboard and displays untouched.
    if (id == selectedParameterId || ! isDestination (state, id))
        return;

    // Must precede the two refresh calls, which read the id through their pointers and would
    // otherwise bind to the old destination again.
    selectedParameterId = id;
    lfoPanel.refresh();
    envelopePanel.refresh();
    clipboard.destination = state.getParameter (id);
    updateLockOverlay();

    selectedDisplay->selectedParameterId = id;
    selectedDisplay->parameterChanged (id, 0.0f);
}

void Tarnex_XMod_Panel::copyButtonClicked()
{
    // Stores normalised values with their suffixes and not full ids, so the entries are not tied
    // to the destination they came from. A parameter that does not exist is stored as 0. The
    // entries array must have room for every suffix.
    for (int i = 0; i < ID::xmodSuffixes.size(); ++i)
    {
        const auto& suffix = ID::xmodSuffixes[i];
        auto* parameter = state.getParameter (selectedParameterId + suffix);
        clipboard.entries[(size_t) i] = { suffix, parameter != nullptr ? parameter->getValue() : 0.0f };
    }

    clipboard.hasContent = true;
}

void Tarnex_XMod_Panel::pasteButtonClicked()
{
    clipboard.paste();
}

void Tarnex_XMod_Panel::clearButtonClicked()
{
    const auto modifiers = juce::ModifierKeys::currentModifiers;

    // Starts a new undo step, so that undoing the clear does not also undo the edit before it.
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();

    if (modifiers.isCtrlDown())
    {
        // The alert is answered later, when the panel may already be gone; the SafePointer then
        // reads null and nothing is cleared. Result 0 is the answer taken as Yes.
        alertManager.createAndShowAlert ([safe = juce::Component::SafePointer<Tarnex_XMod_Panel> (this)] (int result)
        {
            if (safe != nullptr && result == 0)
                safe->clearAllXModulation();
        },
        "Clear All X-Modulation",
        "Pressing Yes will clear all X-Modulation for every parameter. \n\nAre you sure you want to do this?",
        "Yes", "Cancel", {}, false, false);
        // Without this return, a Ctrl-click would clear the selected destination at once, before
        // the question is answered.
        return;
    }

    for (const auto& suffix : ID::xmodSuffixes)
        if (auto* parameter = state.getParameter (selectedParameterId + suffix))
            resetToDefault (*parameter);
}

void Tarnex_XMod_Panel::clearAllXModulation()
{
    // The answer may come long after the click: the clearing is an undo step of its own.
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();

    // Walks the state tree's PARAM children, which is how JUCE stores one entry per parameter, and
    // so reaches destinations that are not selected.
    for (const auto& child : state.state)
    {
        if (! child.hasType ("PARAM"))
            continue;

        auto* parameter = state.getParameter (child.getProperty ("id").toString());

        // The parameter's type decides, not its name. An id without a parameter gives null, which
        // the cast passes on as null, so it is skipped.
        if (dynamic_cast<korvane::ModulatorParameterBase*> (parameter) != nullptr)
            resetToDefault (*parameter);
    }

    lfoPanel.getParameterDisplay()->updatePatchName();
    envelopePanel.getParameterDisplay()->updatePatchName();
}

void Tarnex_XMod_Panel::patchLoaded (KVJuce_UniversalPatchManager*)
{
    // A loaded patch can change the values behind both displays without any click in this panel.
    lfoPanel.getParameterDisplay()->updatePatchName();
    envelopePanel.getParameterDisplay()->updatePatchName();
}

bool Tarnex_XMod_Panel::selectionIsLocked() const
{
    // A lock counts only if its property is set and its list holds the selected id: with DelayLock
    // on, a destination listed only under reverbLock stays open. A property that is absent reads
    // as off.
    for (const auto& group : lockGroups)
        if ((bool) processorData.getProperty (group.property, false) && group.parameterIds().contains (selectedParameterId))
            return true;

    return false;
}

void Tarnex_XMod_Panel::updateLockOverlay()
{
    lockOverlay.setVisible (selectionIsLocked());

    // Raised each time it shows, because siblings may have been brought to the front since.
    if (lockOverlay.isVisible())
        lockOverlay.toFront (false);
}

void Tarnex_XMod_Panel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only the three effect locks can cover the panel; the tempo and the rest leave it alone.
    const auto isLock = std::any_of (std::begin (lockGroups), std::end (lockGroups),
                                     [&] (const LockGroup& group) { return property == juce::Identifier (group.property); });

    if (! isLock)
        return;

    // The callback runs on whichever thread changed the tree, and components may only be touched
    // on the message thread; from elsewhere the update is posted instead.
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateLockOverlay();
    else
        triggerAsyncUpdate();
}

void Tarnex_XMod_Panel::handleAsyncUpdate()
{
    // Reads the locks afresh when it runs, so several changes that were merged into one posted
    // update still end in the latest state.
    updateLockOverlay();
}

void Tarnex_XMod_Panel::resized()
{
    // The LFO panel reaches to x 712 (387 + 325), underneath the copy button at 640. The buttons
    // stay in front because the constructor adds them after the child panels.
    lfoPanel.setBounds (getCentredBounds (387, 200, 650, 380));
    envelopePanel.setBounds (getCentredBounds (1071, 212, 550, 350));
    copyButton.button->setBounds (getButtonBounds (640, 214));
    pasteButton.button->setBounds (getButtonBounds (711, 214));
    clearButton.button->setBounds (getButtonBounds (782, 214));
    syncSwitch.imageSwitch.setBounds (getImageSwitchBounds (134, 89));
    selectedDisplay->setBounds (getReferenceArea (614, 67, 196, 45));
    // Covers the panel's whole area, so both child panels and all the buttons lie beneath it.
    lockOverlay.setBounds (getLocalBounds());
}

} // namespace Tarnex
