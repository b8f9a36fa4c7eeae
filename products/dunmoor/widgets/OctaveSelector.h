#pragma once

#include "dunmoor/widgets/IncDecButtons.h"
#include "dunmoor/widgets/Switch.h"

#include "gui/forms/MidiMappable_GUI_Base.h"

namespace Dunmoor
{
class Parameters;
}

namespace Dunmoor::Components
{

/** The octave selector: a row of five LEDs over a pair of up/down buttons, both on
    "OctaveUpDown", learnt as one MIDI control under the selector's own name. */
class OctaveSelector : public juce::Component,
                       public korvane::gui::MidiMappable_GUI_Base
{
public:
    static constexpr auto paramID = "OctaveUpDown";
    static constexpr int width = 156, height = 80;

    /** The LED row: a five-position switch. */
    class OctaveLeds : public Switch
    {
    public:
        explicit OctaveLeds (juce::AudioProcessorValueTreeState& state) : Switch (paramID, state, Switch::octaveLeds) {}
    };

    explicit OctaveSelector (Dunmoor::Parameters& parameters);
    explicit OctaveSelector (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

    OctaveLeds leds;
    IncDecButtons buttons;
};

} // namespace Dunmoor::Components
