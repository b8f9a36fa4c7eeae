#pragma once

#include "gui/alerts/AlertComponent.h"

namespace korvane::gui
{

/** A short message that appears in a corner and goes by itself: it fades in over 100 ms,
    stays, fades out over the last 1000 ms of its 4000 ms and then asks its manager to remove
    it. It blocks nothing. Message thread. */
class NotificationAlert : public AlertComponent,
                          private juce::Timer
{
public:
    static constexpr int fadeInMs = 100;
    static constexpr int holdMs = 3000;
    static constexpr int fadeOutMs = 1000;

    NotificationAlert (AlertManager& manager, const juce::String& title, const juce::String& message);

    bool isModal() const override { return false; }

    /** Starts the fade-in; the manager calls it when it shows the notification. */
    void startShowing();

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;

    double shownAt = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationAlert)
};

} // namespace korvane::gui
