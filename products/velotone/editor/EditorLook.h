#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The editor's typeface, embedded in the program (no file, no failure path); made once on
    first use. Callers copy it and set their own height. Any thread. */
juce::Font getEditorFont();

/** A new copy of the maker's mark: a black vector logo of 200 x 76 units; empty when its data
    cannot be decoded. */
std::unique_ptr<juce::Drawable> createLogo();

/** The patch selector's look: a bare drop-down with a thin arrow, a half-transparent popup
    and popup fonts that follow the selector's height. Message thread. */
class ComboBoxLookAndFeel final : public juce::LookAndFeel_V2
{
public:
    ComboBoxLookAndFeel();

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label) override;

private:
    float fontHeight = 15.0f; // the selector lays out its label before its popup can open
};

/** Velotone's default look while an editor is open: cream and black, the editor's typeface
    as the default sans-serif face, and alert boxes of its own. Message thread. */
class KVJuce_VLP_DefaultLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    KVJuce_VLP_DefaultLookAndFeel();

    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    int getAlertWindowButtonHeight() override { return 50; }
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow& alert, const juce::Array<juce::TextButton*>& buttons) override;
};

/** The page shown instead of the editor when its images are missing: the logo, the message
    and a "Support" button whose action the owner sets. Message thread. */
class KVJuce_VLP_ContactSupportWindow final : public juce::Component
{
public:
    KVJuce_VLP_ContactSupportWindow();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& getSupportButton() noexcept { return supportButton; }

    static constexpr const char* message = "Resource File Missing\n\nPlease contact support for assistance";

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::TextButton supportButton;
};
