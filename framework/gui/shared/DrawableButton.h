#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvane::gui
{

/** A button showing a vector icon on the button background. The icon is drawn in black; the
    button paints every black part of it in the colour of its state (normal, mouse over,
    pressed). With an "on" icon the button toggles on each click and shows that icon, in its
    own colour, while on. Message thread. */
class DrawableButton : public juce::DrawableButton
{
public:
    /** One icon, a colour per state. */
    DrawableButton (const char* svgData, int svgSize, juce::Colour normal, juce::Colour over, juce::Colour down);

    /** One icon in one colour, brighter under the mouse and darker while pressed. */
    DrawableButton (const char* svgData, int svgSize, juce::Colour colour);

    /** A toggle: the off icon in one colour, the on icon in another. */
    DrawableButton (const char* svgData, int svgSize, juce::Colour colour,
                    const char* onSvgData, int onSvgSize, juce::Colour onColour);

    ~DrawableButton() override;

    /** Repaints the off icon's parts that are drawn in the current colours in new ones. */
    void setColours (juce::Colour normal, juce::Colour over, juce::Colour down);

    juce::Colour getNormalColour() const noexcept { return colours[normalImage]; }

private:
    enum Image { normalImage, overImage, downImage, onNormalImage, onOverImage, onDownImage, numImages };

    void parseInto (Image first, const char* svgData, int svgSize, juce::Colour normal, juce::Colour over, juce::Colour down);
    void refreshImages();

    std::unique_ptr<juce::Drawable> drawables[numImages];
    juce::Colour colours[numImages];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableButton)
};

} // namespace korvane::gui
