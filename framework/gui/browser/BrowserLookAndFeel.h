#pragma once

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::upb
{

/** The patch browser's colours, fonts, sizes and drawing: buttons, scroll bars, row
    renderers. A product's browser may derive from it to change its accent. The only state
    that changes after construction is the font scale. Message thread. */
class LookAndFeel : public korvane::gui::GlobalLookAndFeel
{
public:
    LookAndFeel();
    ~LookAndFeel() override = default;

    virtual void initialiseColours();

    virtual juce::Colour getAccentColour() const { return juce::Colour (0xfffe5000); }
    virtual juce::Colour getDarkColour() const   { return juce::Colour (0xff2b2b2b); }
    virtual juce::Colour getBaseColour() const   { return baseColour; }
    virtual juce::Colour getLightColour() const  { return lightColour; }
    virtual juce::Colour getTextColour() const   { return juce::Colours::white; }
    virtual juce::Colour getPaleColour() const   { return juce::Colour (0xffe8e2d8); }

    virtual juce::Font getRegularFont() const;
    virtual juce::Font getBoldFont() const;
    virtual juce::Font getHeadingFont() const;

    /** Lists use it, truncated and at least 1, as their row height. */
    virtual float getListRowHeight() const { return getRegularFontHeight() * 1.2f * fontScale; }
    virtual float getRegularFontHeight() const { return 30.0f; }
    virtual float getHeadingFontHeight() const { return 40.0f; }
    virtual float getCornerSize() const { return 8.0f; }
    virtual int getTextPadding() const { return 15; }

    virtual void drawRoundedButton (juce::Graphics&, juce::Component&, bool isHighlighted, bool isDown);
    virtual void drawListRow (bool alternate, juce::Graphics&, int width, int height, const juce::String& text,
                              bool isHighlighted, bool isMarked);
    virtual void drawNameValueRow (bool alternate, juce::Graphics&, int width, int height, const juce::String& name,
                                   const juce::String& value, bool isHighlighted);
    virtual void drawRowSelection (juce::Graphics&, bool isSelected, juce::Rectangle<int> area);
    /** A value label: a rounded bar barWidth wide behind the text (fitted over several lines
        with fitText; cut with "..." otherwise), or the bar alone with barOnly. */
    virtual void drawLabelBar (juce::Graphics&, juce::Label&, float barWidth, bool fitText, bool barOnly);
    /** A text field's ground, its placeholder while drawText is set, and "count/limit" when count > 0. */
    virtual void drawCounterField (juce::Graphics&, juce::TextEditor&, juce::Rectangle<int> area, bool drawText,
                                   const juce::String& text, int count);

    int getRowHeight() const { return juce::jmax (1, static_cast<int> (getListRowHeight())); }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    /** The font made just small enough for the text to fit the width, never larger. */
    static juce::Font fitToWidth (juce::Font font, const juce::String& text, float width);
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    juce::Font getPopupMenuFont() override { return getRegularFont(); }
    /** Separators as a dark and a light line; a ticked item without icon shows an accent dot;
        a disabled item at 30 % opacity, still highlighted when the mouse is over it. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getLabelFont (juce::Label&) override { return getRegularFont(); }
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    float textInsetRatio = 0.015f;
    float fontScale = 1.0f;
    juce::Colour baseColour { 0xff383838 };
    juce::Colour lightColour { 0xffe3e3e3 };

private:
    void fillRowBackground (juce::Graphics&, bool alternate, bool isHighlighted, int width, int height) const;
    int fillRowStrip (juce::Graphics&, int width, int height) const;
};

} // namespace korvane::upb
