#pragma once

#include "dunmoor/widgets/FilmStrip.h"

#include "gui/forms/Slider.h"

#include <memory>

namespace Dunmoor::Components
{

/** A 2-, 3- or 4-position switch, or the octave LED row, drawn from a strip and bound to a
    parameter like a slider: a click selects the position under the mouse, a drag sweeps
    through them. Message thread. */
class Switch : public korvane::gui::Slider
{
public:
    enum Type { twoWay = 0, threeWay = 1, fourWay = 2, vertical = 3, octaveLeds = 4 };

    struct TypeInfo
    {
        const char* imageName;
        int frames;
        bool isVertical;
        bool reversed;
    };

    /** The image, frames and orientation of a type; an empty name and no frames for others. */
    static TypeInfo getTypeInfo (int type);

    Switch (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type);
    ~Switch() override;

    void paint (juce::Graphics&) override;
    void setMidiCCManager (korvane::MidiCCManager& manager) override;

    const FilmStrip& getStrip() const noexcept { return strip; }

private:
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    FilmStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Switch)
};

} // namespace Dunmoor::Components
