/*
 * Draws a small notice and runs its life from one timer. The opacity comes from the time since
 * startShowing(), not from a count of ticks, so late ticks do not stretch the fade. When the time
 * is up, or on a click, the timer stops and the manager is asked to dismiss the notice.
 */
#include "gui/alerts/NotificationAlert.h"

#include "gui/alerts/AlertManager.h"
#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
namespace
{
constexpr int frameMs = 25;
} // namespace

NotificationAlert::NotificationAlert (AlertManager& owner, const juce::String& alertTitle, const juce::String& alertMessage)
    : AlertComponent (owner, alertTitle, alertMessage)
{
    // Reverses the base constructor's setting, so a notice does not take the keyboard focus.
    setWantsKeyboardFocus (false);
    setAlpha (0.0f);
}

void NotificationAlert::startShowing()
{
    shownAt = juce::Time::getMillisecondCounterHiRes();
    setAlpha (0.0f);
    startTimer (frameMs);
}

void NotificationAlert::timerCallback()
{
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - shownAt;

    if (elapsed >= holdMs + fadeOutMs)
    {
        stopTimer();
        // Deletion is asynchronous, so returning from here is still valid.
        manager.dismiss (*this);
        return;
    }

    // The hold time counts from the start and includes the fade-in: 50 ms gives 0.5, 2000 ms gives
    // 1, 3250 ms gives 0.75, and 4000 ms has already left above.
    if (elapsed < fadeInMs)
        setAlpha ((float) (elapsed / fadeInMs));
    else if (elapsed < holdMs)
        setAlpha (1.0f);
    else
        setAlpha ((float) (1.0 - (elapsed - holdMs) / fadeOutMs));
}

void NotificationAlert::mouseUp (const juce::MouseEvent&)
{
    // A click sends it away at once: it has been read.
    stopTimer();
    manager.dismiss (*this);
}

void NotificationAlert::resized()
{
    // A notification is a single box: title above message, no controls.
    AlertComponent::resized();
}

void NotificationAlert::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    const auto corner = getCornerSize();
    GlobalLookAndFeel::drawRaisedBox (g, box, corner);

    // An accent bar down the left edge marks it as a notice, not a question.
    g.setColour (juce::Colour (Palette::accent));
    g.fillRoundedRectangle (box.withWidth (juce::jmax (3.0f, box.getHeight() * 0.05f)), corner * 0.5f);

    // At a height of 100 the inset is 13: the text starts 19 px from the left, clear of the accent
    // bar, and the title gets 35 of the 88 px left in height.
    const auto inset = (int) juce::jmax (6.0f, box.getHeight() * 0.14f);
    auto area = getLocalBounds().reduced (inset, inset / 2);
    area.removeFromLeft (inset / 2);
    const auto titleHeight = area.getHeight() * 2 / 5;

    g.setColour (juce::Colour (Palette::text));
    g.setFont (GlobalLookAndFeel::getTextFont ((float) titleHeight * 0.8f, true));
    g.drawFittedText (getTitle(), area.removeFromTop (titleHeight), juce::Justification::centredLeft, 1);

    g.setColour (juce::Colour (Palette::text).withAlpha (0.8f));
    g.setFont (GlobalLookAndFeel::getTextFont ((float) titleHeight * 0.62f));
    g.drawFittedText (getMessage(), area, juce::Justification::topLeft, 2);
}

} // namespace korvane::gui
