#pragma once

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/family/TarnexForms.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The look of Tarnex's header and footer strips: the earlier browser's look on the
    browser's colours, with warm off-white text, thumbs and outlines and an antique-white
    accent. Message thread. */
class HeaderComponent_LookAndFeel : public KVJuce_UPB_LookAndFeel
{
public:
    static constexpr juce::uint32 stripText = 0xffe8e2d8;

    /** The browser's colour table with its accent in antique white, its text in "Sintony" 29. */
    class StyleSheet : public UPB_StyleSheet
    {
    public:
        StyleSheet();

        juce::Colour getHighlightColour() const override { return juce::Colour (0xfffaebd7); }
        juce::Font getTextFont() const override;
    };

    HeaderComponent_LookAndFeel();
};

} // namespace tarnex_forms
} // namespace korvane::gui
