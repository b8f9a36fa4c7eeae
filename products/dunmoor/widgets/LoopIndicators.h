#pragma once

#include "core/listeners/ValueTreeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::Components
{

/** The loop's start and end markers above the sequencer's step grid. Either can be dragged
    along the 16 step boundaries; they follow the sequencer state's "StartPoint" and
    "EndPoint" both ways, showing start in 0..15 and end in 1..16 whatever the tree holds.
    Message thread. */
class LoopIndicators : public juce::Component,
                       private korvane::ValueTreeListener
{
public:
    LoopIndicators (juce::ValueTree& sequencerState, const juce::String& startImageName, const juce::String& endImageName);
    ~LoopIndicators() override;

    void setLoopRange (int newStart, int newEnd);

    int getStart() const noexcept { return start; }
    int getEnd() const noexcept { return end; }
    bool isDraggingStart() const noexcept { return draggingStart; }
    bool isDraggingEnd() const noexcept { return draggingEnd; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void propertyChanged (const juce::Identifier& property);
    int stepWidth() const noexcept { return getWidth() / maximum; }

    juce::ValueTree& sequencerState;
    const juce::Identifier startKey { "StartPoint" };
    const juce::Identifier endKey { "EndPoint" };
    juce::Image startImage;
    juce::Image endImage;
    int minimum = 0;
    int maximum = 16;
    int start = 0;
    int end = 16;
    bool draggingStart = false, draggingEnd = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopIndicators)
};

} // namespace Dunmoor::Components
