#pragma once

#include "dunmoor/widgets/Slider.h"

class DunmoorAudioProcessor;

namespace Dunmoor::Components
{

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

} // namespace Dunmoor::Components
