/*
 * Lays out and draws the frame shared by the alerts: a raised box with a title, an accent
 * underline and an optional message. resized() cuts the bounds into stacked areas, and paint() and
 * the subclass's layoutContent() read them, so the areas hold nothing useful before the first
 * layout. A new message triggers that layout again, because an empty message gives its space to
 * the content.
 */
#include "gui/alerts/AlertComponent.h"

#include "gui/alerts/AlertManager.h"
#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{

AlertComponent::AlertComponent (AlertManager& owner, const juce::String& alertTitle, const juce::String& alertMessage)
    : manager (owner), title (alertTitle), message (alertMessage)
{
    setLookAndFeel (&manager.getLookAndFeel());
    setWantsKeyboardFocus (true);
}

AlertComponent::~AlertComponent()
{
    // The look-and-feel belongs to the manager, so the alert lets go of it before its own base is
    // destroyed.
    setLookAndFeel (nullptr);
}

void AlertComponent::setMessage (const juce::String& newMessage)
{
    // Progress alerts copy their status every few ticks: only a change costs a repaint.
    if (newMessage == message)
        return;

    message = newMessage;
    resized();
    repaint();
}

float AlertComponent::getCornerSize() const noexcept
{
    // A height of 200 gives 8 px; heights below 100 stay at 4 and heights above 350 at 14.
    return juce::jlimit (4.0f, 14.0f, (float) getHeight() * 0.04f);
}

void AlertComponent::resized()
{
    // A height of 280 gives padding 20, title 40 and a gap of 10; of the 190 left, the message
    // takes 76 and the content 114.
    const auto padding = juce::jmax (8, getHeight() / 14);
    auto area = getLocalBounds().reduced (padding);
    titleArea = area.removeFromTop (juce::jmax (16, getHeight() / 7));
    area.removeFromTop (padding / 2);
    messageArea = message.isEmpty() ? juce::Rectangle<int>() : area.removeFromTop (area.getHeight() * 2 / 5);
    contentArea = area;
    layoutContent();
}

void AlertComponent::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    GlobalLookAndFeel::drawRaisedBox (g, box, getCornerSize());

    // An accent line under the title ties the alert to the maker's colour.
    const auto underline = titleArea.getBottom() + 2;
    g.setColour (juce::Colour (Palette::accent));
    g.fillRect (juce::Rectangle<float> ((float) titleArea.getX(), (float) underline, juce::jmin (64.0f, (float) titleArea.getWidth()), 2.0f));

    g.setColour (juce::Colour (Palette::text));
    g.setFont (GlobalLookAndFeel::getTextFont ((float) titleArea.getHeight() * 0.7f, true));
    g.drawFittedText (title, titleArea, juce::Justification::centredLeft, 1);

    if (! messageArea.isEmpty())
    {
        g.setColour (juce::Colour (Palette::text).withAlpha (0.85f));
        g.setFont (GlobalLookAndFeel::getTextFont (juce::jlimit (11.0f, 22.0f, (float) titleArea.getHeight() * 0.5f)));
        g.drawFittedText (message, messageArea, juce::Justification::topLeft, 4);
    }
}

} // namespace korvane::gui
