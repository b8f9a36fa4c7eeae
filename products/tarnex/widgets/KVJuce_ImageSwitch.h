#pragma once

#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** An on/off switch drawn entirely by its look-and-feel (the switch look-and-feels, which
    hold their own pictures); the images kept here are the owner's record of the pair. Only
    its inner part responds to the mouse: a border of a tenth of its width is dead. */
class KVJuce_ImageSwitch : public juce::ToggleButton,
                           public korvane::gui::MidiMappable_GUI_Base
{
public:
    KVJuce_ImageSwitch (juce::Image onImage, juce::Image offImage);

    void setImages (juce::Image onImage, juce::Image offImage);

    const juce::Image& getOnImage() const noexcept  { return on; }
    const juce::Image& getOffImage() const noexcept { return off; }

    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    juce::Image on, off;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_ImageSwitch)
};

} // namespace Tarnex
