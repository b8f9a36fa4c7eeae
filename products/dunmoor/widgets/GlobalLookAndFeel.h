#pragma once

#include "fonts/EmbeddedFonts.h"
#include "gui/forms/TooltipHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::LookAndFeel
{

/** The editor's look-and-feel, made the desktop default while an editor is open: the dark
    scheme, its JUCE colour ids, the embedded "Sintony" and "Oswald" faces by name, and the
    product's pop-up menus, window borders, title bars, tooltips and value tips.

    Its colours are fixed at construction. Message thread. */
class Global : public korvane::fonts::WithEmbeddedFonts<juce::LookAndFeel_V4>,
               public korvane::gui::TooltipHandler::Tip::LookAndFeelMethods
{
public:
    static constexpr int tipHeight = 57;
    static constexpr float tipFontHeight = tipHeight * 0.5f;
    static constexpr float maxTipTextWidth = 400.0f;

    Global();

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&, juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The framework tip
    void drawTipBackground (juce::Graphics&, juce::Rectangle<float> area, float cornerSize) override;
    int getTipHeight() override { return tipHeight; }

    /** Where a ticked item without an icon draws its accent square, for an item of this area. */
    static juce::Rectangle<int> getTickSquare (juce::Rectangle<int> itemArea);

private:
    static juce::TextLayout layoutTipText (const juce::String& text, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global)
};

} // namespace Dunmoor::LookAndFeel
