#pragma once

#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/Switch.h"

#include "gui/forms/Image_Keyboard.h"
#include "gui/forms/MidiMappable_GUI_Base.h"

#include <array>
#include <memory>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class Parameters;
}

namespace Dunmoor::LookAndFeel
{

/** Draws the "-" and "+" buttons of an inc/dec pair from two-frame strips (frame 1 while
    held down); the increment strip sits incrementOffset / 2 into its button. No texts. */
class IncDecButtons : public juce::LookAndFeel_V4
{
public:
    IncDecButtons (const juce::String& decrementImage, const juce::String& incrementImage);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    Components::FilmStrip decrementStrip;
    Components::FilmStrip incrementStrip;
    int incrementOffset = 0;
};

} // namespace Dunmoor::LookAndFeel

namespace Dunmoor::Components
{

/** Two buttons that step an integer parameter down and up by its interval. */
class IncDecButtons : public korvane::gui::Slider
{
public:
    static constexpr int width = 178, height = 58;
    static constexpr auto decrementImage = "Buttons/button-octave-down.png";
    static constexpr auto incrementImage = "Buttons/button-octave-up.png";

    IncDecButtons (const juce::String& paramID, juce::AudioProcessorValueTreeState& state);
    ~IncDecButtons() override;

private:
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    LookAndFeel::IncDecButtons lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncDecButtons)
};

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

/** The pitch-bend (kind 0) and modulation (kind 1) wheels. The pitch wheel springs back to
    its centre on release and, while it is held, keeps MIDI pitch bend from fighting the mouse
    through the synthesiser's hold flag; the flag is cleared however the hold ends, also when
    the wheel is destroyed while held. Message thread; the flag is an atomic the audio thread
    reads. */
class Wheel : public Slider
{
public:
    enum Kind { pitchBend = 0, modulation = 1 };
    static constexpr auto imageName = "Misc/wheel.png";
    static constexpr int frames = 128;

    Wheel (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int kind);
    ~Wheel() override;

    void mouseUp (const juce::MouseEvent&) override;
    void startedDragging() override;
    void stoppedDragging() override;

private:
    void setHold (bool held);

    DunmoorAudioProcessor* processor = nullptr;
    int kind = pitchBend;
    bool holding = false;
};

/** The on-screen keyboard: notes 36 to 72 (22 white keys) drawn from the key images, playing
    into the processor's keyboard state. */
class Keyboard : public korvane::gui::Image_Keyboard
{
public:
    static constexpr int lowestNote = 36, highestNote = 72;
    static constexpr const char* imageNames[] { "Keys/white-up.png", "Keys/white-down.png", "Keys/black-up.png", "Keys/black-down.png" };

    explicit Keyboard (korvane::MidiKeyboardState& keyboardState);

    void paint (juce::Graphics&) override;

private:
    Keyboard (korvane::MidiKeyboardState& keyboardState, std::array<juce::Image, 4> keyImages);
};

} // namespace Dunmoor::Components
