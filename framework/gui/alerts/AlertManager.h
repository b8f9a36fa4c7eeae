#pragma once

#include "gui/alerts/AlertComponent.h"
#include "gui/alerts/AlertOverlayComponent.h"
#include "gui/shared/GlobalLookAndFeel.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvane::gui
{

class AlertWithButtons;
class AlertWithTextbox;
class NotificationAlert;

/** Owns the alerts shown over one parent component and the dark overlay behind the modal ones.

    Nothing here waits: an alert is shown and the call returns; its answer comes through a
    callback. A clicked alert's callback runs first, then the alert is hidden and deleted
    asynchronously, so a callback may open further alerts or change the parent. Alerts of a
    replaced parent, or of a manager being destroyed, are deleted without their callbacks.
    Open alerts follow the parent's size. Message thread. */
class AlertManager : private juce::ComponentListener,
                     private juce::AsyncUpdater
{
public:
    using ButtonCallback = std::function<void (AlertWithButtons& alert, juce::TextButton* button)>;
    using TextboxCallback = std::function<void (AlertWithTextbox& alert, juce::TextButton* button)>;

    AlertManager();
    virtual ~AlertManager();

    /** Moves the manager to a new parent; the old parent's alerts are removed and deleted. */
    void setParentComponent (juce::Component* newParent);
    juce::Component* getParentComponent() const noexcept { return parent; }

    void showAlertWithButtons (const juce::String& title, const juce::String& message,
                               ButtonCallback callback, const juce::StringArray& buttonNames);

    void showAlertWithTextbox (const juce::String& title, const juce::String& message,
                               TextboxCallback callback, const juce::StringArray& buttonNames);

    /** Shows an alert built elsewhere (a progress alert, a product's own kind), at
        getAlertBounds() when modal, else at getNotificationBounds(), and returns it. */
    AlertComponent& showAlert (std::unique_ptr<AlertComponent> alert);

    /** Shows a notification at getNotificationBounds(), replacing one still showing. */
    void showNotification (const juce::String& title, const juce::String& message);

    /** By default 78 %, 2 %, 20 % and 10 % of the parent (x, y, width, height), truncated. */
    virtual juce::Rectangle<int> getNotificationBounds() const;

    /** Modal alerts: by default centred, half the parent's width and 35 % of its height. */
    virtual juce::Rectangle<int> getAlertBounds() const;

    /** The open alerts, oldest first (dismissed ones waiting for deletion are not counted). */
    int getNumAlerts() const noexcept { return (int) alerts.size(); }
    AlertComponent* getAlert (int index) const noexcept;

    AlertOverlayComponent& getOverlay() noexcept { return overlay; }
    GlobalLookAndFeel& getLookAndFeel() noexcept { return lookAndFeel; }

    /** Gives every open alert its bounds again (after the parent laid itself out). */
    void layoutAlerts();

    /** Hides the alert and deletes it soon; nothing when it is not one of this manager's. */
    void dismiss (AlertComponent& alert);

private:
    void show (std::unique_ptr<AlertComponent> alert, juce::Rectangle<int> bounds);
    void updateOverlay();
    void handleAsyncUpdate() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

    GlobalLookAndFeel lookAndFeel;
    AlertOverlayComponent overlay;
    juce::Component* parent = nullptr;
    std::vector<std::unique_ptr<AlertComponent>> alerts;
    std::vector<std::unique_ptr<AlertComponent>> dismissed;

    JUCE_DECLARE_NON_COPYABLE (AlertManager)
};

} // namespace korvane::gui
