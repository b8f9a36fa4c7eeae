/*
 * Shows two markers over a row of steps and lets the mouse move them. A drag does not move a
 * marker directly: it writes both boundaries to the value tree, whose change callback hands them
 * to setLoopRange, which clamps, stores and repaints. mouseDown picks the marker, and its flag
 * stays set until mouseUp.
 */
#include "dunmoor/widgets/LoopIndicators.h"

#include "dunmoor/widgets/ImageLoader.h"

#include <cmath>

namespace Dunmoor::Components
{

LoopIndicators::LoopIndicators (juce::ValueTree& state, const juce::String& startImageName, const juce::String& endImageName)
    : sequencerState (state)
{
    ImageLoader loader (getDataContainerFile());
    startImage = loader.getImage (startImageName);
    endImage = loader.getImage (endImageName);

    tree = &sequencerState;
    onPropertyChanged = [this] (juce::ValueTree& changed, const juce::Identifier& property)
    {
        // A JUCE tree listener also hears changes in child trees; only the sequencer's own
        // properties count.
        if (changed == sequencerState)
            propertyChanged (property);
    };
    sequencerState.addListener (this);
    sendAllPropertyChanges (false);
}

LoopIndicators::~LoopIndicators() = default; // the listener base leaves the tree

void LoopIndicators::setLoopRange (int newStart, int newEnd)
{
    // Each boundary is limited by itself: 20 as the start becomes 15, and 0 as the end becomes 1.
    start = juce::jlimit (minimum, maximum - 1, newStart);
    end = juce::jlimit (minimum + 1, maximum, newEnd);
    repaint();
}

void LoopIndicators::propertyChanged (const juce::Identifier& property)
{
    const int v = (int) sequencerState[property];

    if (property == startKey)
        setLoopRange (v, end);
    else if (property == endKey)
        setLoopRange (start, v);
}

void LoopIndicators::paint (juce::Graphics& g)
{
    const int w = stepWidth();

    if (startImage.isValid())
        g.drawImageAt (startImage, w * start, 0);

    // The end marker lies to the left of its boundary, with its right edge 2 pixels past it.
    if (endImage.isValid())
        g.drawImageAt (endImage, w * end - endImage.getWidth() + 2, 0);
}

void LoopIndicators::mouseDown (const juce::MouseEvent& e)
{
    const int x = (int) e.position.x;
    const int w = stepWidth();
    const int endWidth = endImage.isValid() ? endImage.getWidth() : 0;

    // A press less than half a step away grabs a marker; with both in reach, the start marker
    // wins.
    if (std::abs (x - w * start) < w / 2)
        draggingStart = true;
    else if (std::abs (x - (w * end - endWidth - 2)) < w / 2)
        draggingEnd = true;
}

void LoopIndicators::mouseDrag (const juce::MouseEvent& e)
{
    const auto s = (float) stepWidth();

    // Below 16 pixels of width the step width is 0, and the division would fail.
    if (s <= 0.0f)
        return;

    // Rounds to the nearest boundary: with 40-pixel steps, x = 99 gives floor (119 / 40) = 2 and x
    // = 100 gives 3.
    const int b = (int) std::floor ((s * 0.5f + e.position.x) / s);

    // A marker dragged past its last boundary stops there, however fast the mouse went.
    if (draggingStart)
    {
        const int boundary = juce::jlimit (minimum, maximum - 1, b);

        if (boundary != start)
        {
            // The other boundary is written too, so the tree also gets the clamped value that its
            // marker shows. The null undo manager keeps drags out of the undo history.
            sequencerState.setProperty (startKey, boundary, nullptr);
            sequencerState.setProperty (endKey, end, nullptr);
        }
    }
    else if (draggingEnd)
    {
        const int boundary = juce::jlimit (minimum + 1, maximum, b);

        if (boundary != end)
        {
            sequencerState.setProperty (startKey, start, nullptr);
            sequencerState.setProperty (endKey, boundary, nullptr);
        }
    }
}

void LoopIndicators::mouseUp (const juce::MouseEvent&)
{
    draggingStart = draggingEnd = false;
}

} // namespace Dunmoor::Components
