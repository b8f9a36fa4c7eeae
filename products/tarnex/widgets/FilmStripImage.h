#pragma once

#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** A slider drawn as one frame of a film strip (frames stacked vertically), the frame
    following the value's proportion of the range; the frame is stretched over the component.
    A null strip draws nothing; while MIDI learn is on, the learn overlay lies on top.
    Message thread. */
class FilmStripImage : public juce::Slider,
                       public korvane::gui::MidiMappable_GUI_Base
{
public:
    FilmStripImage (juce::Image strip, int frameCount);

    void paint (juce::Graphics&) override;

    /** The frame shown now: (frames - 1) x proportion, rounded. */
    int getFrameIndex();

    int getFrameCount() const noexcept { return numFrames; }

protected:
    int numFrames;
    juce::Image strip;
    float frameWidth;
    float frameHeight;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripImage)
};

} // namespace Tarnex
