/*
 * Keeps the alerts in two lists: the open ones, and the dismissed ones that wait to be deleted.
 * The show functions build an alert, wire its buttons, place it on the parent and restack the
 * overlay. dismiss() hides an alert and moves it to the second list, and handleAsyncUpdate()
 * destroys it after the running callback has returned. A changed or deleted parent sends the open
 * alerts along the same route.
 */
#include "gui/alerts/AlertManager.h"

#include "gui/alerts/AlertWithButtons.h"
#include "gui/alerts/AlertWithTextbox.h"
#include "gui/alerts/NotificationAlert.h"

namespace korvane::gui
{

AlertManager::AlertManager()
{
    overlay.setLookAndFeel (&lookAndFeel);
}

AlertManager::~AlertManager()
{
    // Both lists are emptied by hand below, so the queued deletion has nothing left to do.
    cancelPendingUpdate();

    if (parent != nullptr)
    {
        parent->removeComponentListener (this);
        parent->removeChildComponent (&overlay);
    }

    // Alerts that own a worker stop and join it here, while the parent still exists.
    alerts.clear();
    dismissed.clear();
    // Each alert clears its own pointer in its destructor; the overlay is a plain member, so it is
    // done here.
    overlay.setLookAndFeel (nullptr);
}

void AlertManager::setParentComponent (juce::Component* newParent)
{
    if (newParent == parent)
        return;

    if (parent != nullptr)
    {
        parent->removeComponentListener (this);
        parent->removeChildComponent (&overlay);
    }

    // Detach now, delete later: this may run inside one of these alerts' own callbacks.
    for (auto& alert : alerts)
    {
        // From here on the alert's buttons ignore clicks, although the object lives until the
        // async update.
        alert->dismissed = true;
        alert->setVisible (false);

        if (auto* alertParent = alert->getParentComponent())
            alertParent->removeChildComponent (alert.get());

        // This leaves a null entry in the list until the clear below, so updateOverlay(), which
        // dereferences the entries, must not run before it.
        dismissed.push_back (std::move (alert));
    }

    alerts.clear();
    triggerAsyncUpdate();

    parent = newParent;

    if (parent != nullptr)
    {
        parent->addComponentListener (this);
        // Added hidden: updateOverlay() decides whether it shows.
        parent->addChildComponent (overlay);
        overlay.setBounds (parent->getLocalBounds());
    }

    updateOverlay();
}

juce::Rectangle<int> AlertManager::getAlertBounds() const
{
    if (parent == nullptr)
        return {};

    const auto area = parent->getLocalBounds();
    // A parent of 1000 x 800 gives an alert of 500 x 280 at (250, 260).
    return area.withSizeKeepingCentre ((int) (area.getWidth() * 0.5), (int) (area.getHeight() * 0.35));
}

juce::Rectangle<int> AlertManager::getNotificationBounds() const
{
    if (parent == nullptr)
        return {};

    const auto w = (double) parent->getWidth(), h = (double) parent->getHeight();
    // Position and width add up to 98 % of the parent, leaving a 2 % margin at the right: 1000 x
    // 500 gives 780, 10, 200, 50.
    return { (int) (w * 0.78), (int) (h * 0.02), (int) (w * 0.2), (int) (h * 0.1) };
}

AlertComponent* AlertManager::getAlert (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) alerts.size()) ? alerts[(size_t) index].get() : nullptr;
}

// Without a parent the alert is still stored and counted but never placed, and the next parent
// change dismisses it.
void AlertManager::show (std::unique_ptr<AlertComponent> alert, juce::Rectangle<int> bounds)
{
    auto& shown = *alert;
    alerts.push_back (std::move (alert));

    if (parent != nullptr)
    {
        parent->addAndMakeVisible (shown);
        shown.setBounds (bounds);
        // A modal alert takes the keyboard focus as it comes to the front; a notification leaves
        // it where it was.
        shown.toFront (shown.isModal());
    }

    updateOverlay();
}

void AlertManager::showAlertWithButtons (const juce::String& title, const juce::String& message,
                                         ButtonCallback callback, const juce::StringArray& buttonNames)
{
    auto alert = std::make_unique<AlertWithButtons> (*this, title, message, buttonNames);
    auto* raw = alert.get();
    // The raw pointer holds during the click even if the callback dismisses the alert or changes
    // the parent, because deletion waits for the async update. The dismiss() below then finds no
    // such alert and returns.
    alert->onButton = [this, raw, callback = std::move (callback)] (juce::TextButton& button)
    {
        if (callback)
            callback (*raw, &button);

        dismiss (*raw);
    };
    show (std::move (alert), getAlertBounds());
}

void AlertManager::showAlertWithTextbox (const juce::String& title, const juce::String& message,
                                         TextboxCallback callback, const juce::StringArray& buttonNames)
{
    auto alert = std::make_unique<AlertWithTextbox> (*this, title, message, buttonNames);
    auto* raw = alert.get();
    // The callback runs before the dismissal, so it can read the typed text from an alert that is
    // still open.
    alert->onButton = [this, raw, callback = std::move (callback)] (juce::TextButton& button)
    {
        if (callback)
            callback (*raw, &button);

        dismiss (*raw);
    };
    show (std::move (alert), getAlertBounds());
}

AlertComponent& AlertManager::showAlert (std::unique_ptr<AlertComponent> alert)
{
    auto& shown = *alert;
    // The bounds are worked out before the move, which leaves the local pointer empty.
    const auto bounds = alert->isModal() ? getAlertBounds() : getNotificationBounds();
    show (std::move (alert), bounds);
    return shown;
}

void AlertManager::showNotification (const juce::String& title, const juce::String& message)
{
    // Runs backwards because dismiss() erases from this same list; the indices still to visit stay
    // valid.
    for (int i = (int) alerts.size(); --i >= 0;)
        if (! alerts[(size_t) i]->isModal())
            dismiss (*alerts[(size_t) i]);

    auto notification = std::make_unique<NotificationAlert> (*this, title, message);
    auto* raw = notification.get();
    show (std::move (notification), getNotificationBounds());
    // The fade's clock starts only once the notification is in place; the list now owns it, so the
    // raw pointer is still good.
    raw->startShowing();
}

void AlertManager::dismiss (AlertComponent& alert)
{
    // A dismissed alert is no longer in the list, so dismissing it twice does nothing.
    const auto found = std::find_if (alerts.begin(), alerts.end(), [&] (const auto& a) { return a.get() == &alert; });

    if (found == alerts.end())
        return;

    alert.dismissed = true;
    alert.setVisible (false);
    dismissed.push_back (std::move (*found));
    // The entry is null after the move and has to go before updateOverlay() calls isModal() on the
    // list.
    alerts.erase (found);
    updateOverlay();
    triggerAsyncUpdate();
}

void AlertManager::handleAsyncUpdate()
{
    // Moved out first: deleting a thread alert may pump nothing, but its destructor must not
    // see a half-cleared list.
    auto toDelete = std::move (dismissed);
    dismissed.clear();

    for (auto& alert : toDelete)
        if (auto* alertParent = alert->getParentComponent())
            alertParent->removeChildComponent (alert.get());

    toDelete.clear();
}

void AlertManager::updateOverlay()
{
    const auto anyModal = std::any_of (alerts.begin(), alerts.end(), [] (const auto& a) { return a->isModal(); });
    overlay.setVisible (parent != nullptr && anyModal);

    if (! anyModal)
        return;

    // The overlay sits right below the newest modal alert, above everything else.
    overlay.toFront (false);

    // Each call puts its alert on top of the previous one. Modal A, notification N and modal B end
    // up, from back to front, as overlay, A, B, N.
    for (auto& alert : alerts)
        if (alert->isModal())
            alert->toFront (false);

    for (auto& alert : alerts)
        if (! alert->isModal())
            alert->toFront (false);
}

void AlertManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A mere move needs no work, since the children are positioned relative to the parent.
    if (&component != parent || ! wasResized)
        return;

    layoutAlerts();
}

void AlertManager::layoutAlerts()
{
    if (parent == nullptr)
        return;

    overlay.setBounds (parent->getLocalBounds());

    for (auto& alert : alerts)
        alert->setBounds (alert->isModal() ? getAlertBounds() : getNotificationBounds());
}

void AlertManager::componentBeingDeleted (juce::Component& component)
{
    // The parent is not owned, so its deletion counts as a change to no parent: the overlay and
    // alerts are detached before the pointer dangles.
    if (&component == parent)
        setParentComponent (nullptr);
}

} // namespace korvane::gui
