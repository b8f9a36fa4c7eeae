#pragma once

#include "tarnex/framework/gui/TooltipHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** How Tarnex draws both kinds of tip: the value tips' box (through its colours) and the
    ordinary tooltips of the editor's tooltip window, which take the value tips' font and
    height when a handler is given. */
class Tarnex_TooltipLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 background = 0xff363333;
    static constexpr juce::uint32 outline = 0xff9d2919;
    static constexpr juce::uint32 text = 0xffe9e2d7;

    explicit Tarnex_TooltipLookAndFeel (korvane::gui::TooltipHandler* handler = nullptr);

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    korvane::gui::TooltipHandler* handler;

private:
    juce::Font getTipFont() const;
};
