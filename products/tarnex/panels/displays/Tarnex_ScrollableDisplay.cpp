/*
 * Draws a stepped value as one frame of a vertical film strip and turns clicks into steps. A press
 * is recorded by markPress, and the release applies it through stepFromPress, which wraps the
 * value, notifies and repaints. Drags go to the inherited Display handlers, and only while
 * draggable is set.
 */
#include "tarnex/panels/displays/Tarnex_ScrollableDisplay.h"

namespace Tarnex
{
namespace
{
// Until the owner names them, the entries are the frames' numbers (so the range is never empty).
juce::StringArray numberedEntries (int count)
{
    // At least two entries are made: a count of 1 gives "1" and "2", a count of 4 gives "1" to
    // "4".
    juce::StringArray entries;

    for (int i = 1; i <= juce::jmax (2, count); ++i)
        entries.add (juce::String (i));

    return entries;
}
} // namespace

// The sizes rely on declaration order: filmStrip and numFrames are set before the divisions.
// Clamping to one frame avoids dividing by zero. A strip 300 high with 10 frames gives a frame
// height of 30.
Tarnex_ScrollableDisplay::Tarnex_ScrollableDisplay (juce::Image strip, int frames)
    : PopupDisplay (numberedEntries (frames)),
      filmStrip (std::move (strip)),
      numFrames (juce::jmax (1, frames)),
      frameWidth (filmStrip.getWidth()),
      frameHeight (filmStrip.getHeight() / numFrames)
{
    draggable = true;
    itemHeight = menuItemHeight;
}

int Tarnex_ScrollableDisplay::frameIndexFor (double value) const noexcept
{
    // The value is truncated and the offset added before any reversal: with 8 frames and no
    // offset, 2 shows frame 2, or 8 - 2 - 1 = 5 when reversed. The result may lie outside the
    // strip; paint clamps it.
    const auto index = frameOffset + (int) value;
    return reversed ? numFrames - index - 1 : index;
}

void Tarnex_ScrollableDisplay::paint (juce::Graphics& g)
{
    // The height is also 0 when the strip has fewer pixel rows than frames.
    if (filmStrip.isNull() || frameHeight <= 0)
        return;

    const auto frame = juce::jlimit (0, numFrames - 1, frameIndexFor (getValue()));
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, frameWidth, frameHeight);
}

void Tarnex_ScrollableDisplay::markPress (const juce::MouseEvent& e)
{
    pressPending = true;
    // The middle itself counts as above: at height 30, y = 15 steps down and y = 16 steps up.
    pressBelowMiddle = e.y > juce::roundToInt (getHeight() * 0.5);
}

void Tarnex_ScrollableDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        PopupDisplay::mouseDown (e);
    else if (draggable)
        Display::mouseDown (e);
    else
        markPress (e);
}

void Tarnex_ScrollableDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (draggable)
        Display::mouseDrag (e);
}

void Tarnex_ScrollableDisplay::stepFromPress()
{
    const auto minimum = getMinimum(), maximum = getMaximum();
    auto value = getValue() + (pressBelowMiddle ? 1.0 : -1.0);

    // With a range of 0 to 7, stepping up from 7 gives 0 and stepping down from 0 gives 7.
    if (value > maximum)
        value = minimum;
    else if (value < minimum)
        value = maximum;

    pressPending = false;
    setValue (value, juce::sendNotificationAsync);

    // This runs at once, whereas listeners hear of the asynchronous notification later.
    if (onChange)
        onChange();

    repaint();
}

void Tarnex_ScrollableDisplay::mouseUp (const juce::MouseEvent&)
{
    if (! draggable)
        stepFromPress();
}

void Tarnex_NonScrollableDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        PopupDisplay::mouseDown (e);
    else
        markPress (e);
}

void Tarnex_NonScrollableDisplay::mouseUp (const juce::MouseEvent&)
{
    // A popup press never sets pressPending, so its release steps nothing. The base constructor
    // sets draggable, so the owner must clear it for clicks to step.
    if (pressPending && ! draggable)
        stepFromPress();
}

} // namespace Tarnex
