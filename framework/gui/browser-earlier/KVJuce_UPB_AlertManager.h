#pragma once

#include "gui/alerts/AlertManager.h"
#include "gui/family/TarnexForms.h"

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_Alert;

/** Shows the earlier browser's alerts over one owner component, on the shared alert manager:
    each alert covers the alert area (the owner, unless one is set) and follows the owner's
    bounds, a pressed alert is deleted after its
    press has returned, and the owner, made visible while any alert is open, gets back the
    visibility it had before the first of them once the last one has closed. Alerts still
    open when the manager goes are deleted without callbacks. Message thread. */
class KVJuce_UPB_AlertManager
{
public:
    explicit KVJuce_UPB_AlertManager (juce::Component* owner);
    ~KVJuce_UPB_AlertManager();

    /** Returns at once; the answer (0, 1, 2 for the first, second, third button) comes through
        resultCallback. An empty button text means no such button. The alert shows on the next
        message. */
    void createAndShowAlert (std::function<void (int)> resultCallback, const juce::String& title, const juce::String& message,
                             const juce::String& button1Text, const juce::String& button2Text, const juce::String& button3Text,
                             bool hasProgressBar, bool hasTextField);

    /** The look-and-feel new alerts draw through; the owner's at construction. */
    void setLookAndFeel (juce::LookAndFeel* look) { lookAndFeel = look; }

    /** Gives every open alert the alert area, or the owner's current bounds while none is set. */
    void updateAlertBounds();

    /** The area, in the owner's coordinates, that updateAlertBounds gives the open alerts and
        that later alerts open at; an empty area means the owner's bounds. */
    void setAlertArea (juce::Rectangle<int> area) noexcept { alerts.area = area; }

    int getNumAlerts() const noexcept;
    KVJuce_UPB_Alert* getAlert (int index) const noexcept;
    KVJuce_UPB_Alert* getNewestAlert() const noexcept { return getAlert (getNumAlerts() - 1); }

    juce::Component* getOwner() const noexcept { return owner; }

private:
    struct Alerts final : AlertManager
    {
        juce::Rectangle<int> getAlertBounds() const override;
        juce::Rectangle<int> area;
        juce::Rectangle<int> getNotificationBounds() const override { return getAlertBounds(); }
    };

    void alertClosed (KVJuce_UPB_Alert&);

    juce::Component* const owner;
    juce::WeakReference<juce::LookAndFeel> lookAndFeel;
    Alerts alerts;
    bool ownerWasHiddenBeforeAlerts = false;

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_AlertManager)
};

} // namespace tarnex_forms
} // namespace korvane::gui
