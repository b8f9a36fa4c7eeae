/*
 * Takes a message from shown through fading to closed. Hiding starts the fade and returns at once;
 * the animator's change message later leads to close, which reports through onClose a single time.
 * The timer ends in the same hide.
 */
#include "gui/browser-earlier/KVJuce_NotificationComponent.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

KVJuce_NotificationComponent::KVJuce_NotificationComponent (AlertManager& alertManager, juce::Component* ownerComponent,
                                                            const juce::String& titleText, const juce::String& messageText, bool wasHidden)
    : AlertComponent (alertManager, titleText, messageText), owner (ownerComponent), ownerWasHidden (wasHidden)
{
    setOpaque (false);
    setVisible (false);
}

KVJuce_NotificationComponent::~KVJuce_NotificationComponent()
{
    // The listener goes first because cancelling a running animation makes the animator broadcast
    // a change.
    animator.removeChangeListener (this);
    animator.cancelAnimation (this, false);
    stopTimer();
    cancelPendingUpdate();
}

void KVJuce_NotificationComponent::show()
{
    setVisible (true);
    toFront (getParentComponent() != nullptr && getParentComponent()->isShowing());
}

void KVJuce_NotificationComponent::hide()
{
    animator.addChangeListener (this);

    // The animator fades a proxy image, so the component itself can be hidden right away. The fade
    // must start first, while the component is still showing.
    if (isShowing() && fadeOutMs > 0)
        animator.animateComponent (this, getBounds(), 0.0f, fadeOutMs, true, 1.0, 1.0);

    setVisible (false);

    if (owner != nullptr)
        owner->setVisible (! ownerWasHidden);
}

void KVJuce_NotificationComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator also broadcasts when an animation starts; only a message after the fade may
    // close.
    if (animator.isAnimating (this))
        return;

    animator.removeChangeListener (this);
    close();
}

void KVJuce_NotificationComponent::close()
{
    if (isClosed)
        return;

    // Set before the callback, so a nested close from onClose returns early.
    isClosed = true;

    if (onClose)
        onClose();
}

void KVJuce_NotificationComponent::timerCallback()
{
    hide();
    stopTimer();
}

void KVJuce_NotificationComponent::paint (juce::Graphics& g)
{
    if (auto* browserLook = findBrowserLookAndFeel (*this))
        browserLook->drawNotification (g, getLocalBounds(), getTitle(), getMessage());
}

} // namespace tarnex_forms
} // namespace korvane::gui
