#pragma once

#include "fonts/EmbeddedFonts.h"
#include "gui/family/TarnexForms.h"
#include "gui/shared/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The earlier browser's one font scale for the whole process, 1 at start. Only the browser's
    setFontScale writes it; fonts, rows and alert boxes follow it. Message thread. */
inline float fontScale = 1.0f;

/** "Sintony" at 29 x fontScale. */
juce::Font KVJuce_UPB_getSintonyFont();

/** "Oswald" at 39 x fontScale. */
juce::Font KVJuce_UPB_getOswaldFont();

/** The browser's colours and fonts. Derived sheets change colours through the getters; the
    look-and-feel reads nothing else. Calling onChange re-applies the colours. */
class UPB_StyleSheet
{
public:
    virtual ~UPB_StyleSheet() = default;

    virtual juce::Colour getHighlightColour() const  { return juce::Colour (highlightColour); }
    virtual juce::Colour getBackgroundColour() const { return juce::Colour (backgroundColour); }
    virtual juce::Colour getPanelColour() const      { return juce::Colour (panelColour); }
    virtual juce::Colour getLightColour() const      { return juce::Colour (lightColour); }
    virtual juce::Colour getTextColour() const       { return juce::Colours::white; }
    virtual juce::Font getTextFont() const           { return KVJuce_UPB_getSintonyFont(); }
    virtual juce::Font getSecondTextFont() const     { return KVJuce_UPB_getSintonyFont(); }

    juce::uint32 highlightColour = 0xfffe5000;
    juce::uint32 backgroundColour = 0xff2b2b2b;
    juce::uint32 panelColour = 0xff383838;
    juce::uint32 lightColour = 0xffe3e3e3;
    std::function<void()> onChange;
};

/** The earlier browser's look: colours from its style sheet, the embedded "Sintony" and
    "Oswald" faces, rounded bodies with an accent outline, and the drawing of its rows and
    alert boxes. The header's and the alerts' look-and-feels derive from it. Message thread. */
class KVJuce_UPB_LookAndFeel : public fonts::WithEmbeddedFonts<juce::LookAndFeel_V4>
{
public:
    KVJuce_UPB_LookAndFeel();
    explicit KVJuce_UPB_LookAndFeel (std::unique_ptr<UPB_StyleSheet> sheet);
    ~KVJuce_UPB_LookAndFeel() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isMouseOverButton, bool isButtonDown) override;
    /** Oswald at 0.8 of the button's height times the font scale, no higher than the button's
        sharedTextHeightProperty. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** The label in getTextButtonFont, made smaller where it would not fit the button's width. */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** The text height, at most height, at which the text fits inside the button's body. */
    static float getFittingTextHeight (const juce::TextButton&, const juce::String& text, float height);

    /** A property of a text button: the largest text height it may use. */
    static inline const juce::Identifier sharedTextHeightProperty { "sharedTextHeight" };
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    juce::Font getPopupMenuFont() override { return styleSheet->getTextFont(); }
    juce::Font getLabelFont (juce::Label&) override { return styleSheet->getTextFont(); }
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    /** The bottom bar's note slider: a plain raised body and its note name. */
    virtual void drawMidiNoteSlider (juce::Graphics&, juce::Slider& noteSlider);

    /** The alert box: half the area in each direction times the font scale, centred. */
    virtual void drawAlert (juce::Graphics&, juce::Rectangle<int> area, const juce::String& title, const juce::String& message);
    virtual void drawNotification (juce::Graphics&, juce::Rectangle<int> area, const juce::String& title, const juce::String& message);

    /** Applies the style sheet's colours to the library's colour ids. */
    virtual void initialiseColours();

    void drawListRow (int row, juce::Graphics&, int width, int height, const juce::String& text, bool selected);
    void drawPatchRow (int row, juce::Graphics&, int width, int height, int textWidth, const juce::String& text, bool selected);
    void drawProgramChangeRow (int row, juce::Graphics&, int width, int height, const juce::String& patchName,
                               const juce::String& slotName, bool selected);

    /** The box drawAlert draws in an area: the font scale applied to half its size, centred. */
    static juce::Rectangle<int> getAlertBox (juce::Rectangle<int> area);

    /** The image the alert box shows as the maker's logo, found by resource name. */
    static constexpr const char* logoResource = "KVlogowhiteorangedot_png";

    std::unique_ptr<UPB_StyleSheet> styleSheet;
    float rowTextInset = 0.015f;
    float buttonFontProportion = 0.8f;

    /** Where the logo comes from; without a lookup the boxes show no logo. */
    ResourceLookup resources;

protected:
    juce::Image getLogo() const;

    /** The raised body of buttons and the note slider, and its accent outline. */
    juce::ColourGradient getBodyGradient (float bodyHeight) const;
    void drawBodyOutline (juce::Graphics&, float bodyWidth, float bodyHeight) const;

    /** The alert box's drawing with the logo stretched into logoArea. */
    void drawAlertBox (juce::Graphics&, juce::Rectangle<int> box, const juce::String& title, const juce::String& message,
                       juce::Rectangle<float> logoArea);
};

/** The nearest browser look-and-feel of a component (its own, its parents', the default), or
    null when that look-and-feel is another kind. */
KVJuce_UPB_LookAndFeel* findBrowserLookAndFeel (juce::Component&);

} // namespace tarnex_forms
} // namespace korvane::gui
