#pragma once

#include "gui/alerts/AlertComponent.h"
#include "gui/family/TarnexForms.h"

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A message over an owner component that fades out over fadeOutMs when hidden, then reports
    onClose. Any thread may show it through triggerAsyncUpdate; everything else runs on the
    message thread. It lives in a shared alert manager, which deletes it after it closed. */
class KVJuce_NotificationComponent : public AlertComponent,
                                     public juce::AsyncUpdater,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    KVJuce_NotificationComponent (AlertManager& manager, juce::Component* owner, const juce::String& title,
                                  const juce::String& message, bool ownerWasHidden);
    ~KVJuce_NotificationComponent() override;

    bool isModal() const override { return false; }

    virtual void show();
    virtual void hide();

    void paint (juce::Graphics&) override;
    void resized() override {}
    void handleAsyncUpdate() override { show(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    juce::Component* const owner;
    std::function<void()> onClose;
    bool isClosed = false;
    const bool ownerWasHidden;
    juce::ComponentAnimator animator;
    int fadeOutMs = 2000;

protected:
    /** Marks it closed and reports it: the manager deletes it later, never inside this call. */
    void close();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_NotificationComponent)
};

} // namespace tarnex_forms
} // namespace korvane::gui
