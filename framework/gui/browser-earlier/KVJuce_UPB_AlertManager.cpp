/*
 * Creates alerts over one owner and follows them to their end. createAndShowAlert() hands each
 * alert over hidden and leaves its asynchronous update to show it; closing comes back through
 * onClose to alertClosed(), which dismisses the alert and, after the last one, restores the
 * owner's visibility from ownerWasHiddenBeforeAlerts.
 */
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

juce::Rectangle<int> KVJuce_UPB_AlertManager::Alerts::getAlertBounds() const
{
    if (! area.isEmpty())
        return area;

    auto* over = getParentComponent();
    return over != nullptr ? over->getLocalBounds() : juce::Rectangle<int>();
}

KVJuce_UPB_AlertManager::KVJuce_UPB_AlertManager (juce::Component* ownerComponent)
    : owner (ownerComponent),
      lookAndFeel (owner != nullptr ? &owner->getLookAndFeel() : &juce::LookAndFeel::getDefaultLookAndFeel())
{
    // The box is drawn by the alert; what lies beside it stays visible, only blocked.
    alerts.getOverlay().opacity = 0.0f;
    alerts.setParentComponent (owner);
}

KVJuce_UPB_AlertManager::~KVJuce_UPB_AlertManager()
{
    alerts.setParentComponent (nullptr);
}

int KVJuce_UPB_AlertManager::getNumAlerts() const noexcept
{
    return alerts.getNumAlerts();
}

KVJuce_UPB_Alert* KVJuce_UPB_AlertManager::getAlert (int index) const noexcept
{
    return dynamic_cast<KVJuce_UPB_Alert*> (alerts.getAlert (index));
}

void KVJuce_UPB_AlertManager::createAndShowAlert (std::function<void (int)> resultCallback, const juce::String& title,
                                                  const juce::String& message, const juce::String& button1Text,
                                                  const juce::String& button2Text, const juce::String& button3Text,
                                                  bool hasProgressBar, bool hasTextField)
{
    const auto ownerWasHidden = owner != nullptr && ! owner->isVisible();

    // Recorded for the first alert only, because the owner is made visible below: with a hidden
    // owner, a second alert would find it visible and the hidden state would be lost.
    if (alerts.getNumAlerts() == 0)
        ownerWasHiddenBeforeAlerts = ownerWasHidden;

    auto alert = std::make_unique<KVJuce_UPB_Alert> (alerts, owner, std::move (resultCallback), title, message, button1Text, button2Text,
                                                     button3Text, ownerWasHidden, hasProgressBar, hasTextField);

    // The reference is weak, so a look-and-feel deleted since it was set reads as null and the
    // alert keeps the one it has.
    if (auto* wanted = lookAndFeel.get(); wanted != nullptr && &alert->getLookAndFeel() != wanted)
        alert->setLookAndFeel (wanted);

    if (owner != nullptr)
        owner->setVisible (true);

    // Taken before the move, which gives ownership to alerts; the pointer in onClose stays valid
    // because the callback belongs to the alert itself.
    auto* raw = alert.get();
    raw->onClose = [this, raw] { alertClosed (*raw); };
    alerts.showAlert (std::move (alert));
    raw->setVisible (false); // shown by its asynchronous update
    raw->triggerAsyncUpdate();
    updateAlertBounds();
}

void KVJuce_UPB_AlertManager::alertClosed (KVJuce_UPB_Alert& alert)
{
    // Dismissed before the count is read, so that the closing alert does not keep the owner from
    // being restored.
    alerts.dismiss (alert);

    if (owner != nullptr && alerts.getNumAlerts() == 0)
        owner->setVisible (! ownerWasHiddenBeforeAlerts);
}

void KVJuce_UPB_AlertManager::updateAlertBounds()
{
    alerts.layoutAlerts();
}

} // namespace tarnex_forms
} // namespace korvane::gui
