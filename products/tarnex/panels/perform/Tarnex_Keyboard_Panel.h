#pragma once

#include "tarnex/panels/Tarnex_Panel_With_Modded_Params.h"
#include "tarnex/widgets/KVJuce_Image_Keyboard.h"

#include <memory>

namespace Tarnex
{

/** The on-screen keyboard over the processor's keyboard state: notes 48 to 84, whose 22 white
    keys span the panel. Message thread; the audio thread reads the state's notes. */
class Tarnex_Keyboard_Panel : public Tarnex_Panel_With_Modded_Params
{
public:
    static constexpr int lowestNote = 48, highestNote = 84, whiteKeys = 22;

    Tarnex_Keyboard_Panel (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState,
                           juce::Component& layoutReference, XModSelection& xmodPanel);

    void resized() override;

    KVJuce_Image_Keyboard& getKeyboard() noexcept { return *keyboard; }

private:
    std::unique_ptr<KVJuce_Image_Keyboard> keyboard;

    JUCE_DECLARE_NON_COPYABLE (Tarnex_Keyboard_Panel)
};

} // namespace Tarnex
