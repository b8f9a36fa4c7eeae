#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Button pictures hold two halves side by side: the left half for the normal state, the
    right half for the pressed or switched-on state. */
namespace velotone::twoHalves
{
juce::Image left (const juce::Image& picture);
juce::Image right (const juce::Image& picture);
} // namespace velotone::twoHalves

/** A push button drawn from a two-half picture; its first size is one half's. Message thread. */
class KVJuce_VLP_ImageButton final : public juce::ImageButton
{
public:
    explicit KVJuce_VLP_ImageButton (const juce::Image& picture);

private:
    juce::Image normalImage;
    juce::Image pressedImage;
};

/** An on/off switch drawn from a two-half picture, scaled to its bounds; no text, no tick
    box. Message thread. */
class KVJuce_VLP_ImageToggleButton final : public juce::ToggleButton
{
public:
    explicit KVJuce_VLP_ImageToggleButton (juce::Image picture);

    void paint (juce::Graphics& g) override;

private:
    juce::Image buttonImage;
};
