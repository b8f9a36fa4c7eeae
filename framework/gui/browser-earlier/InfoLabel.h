#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A value field of the patch information panel, drawn on a light band as wide as its text;
    optionally laid out on several lines, optionally only the band, optionally reporting the
    mouse entering and leaving. Message thread. */
class InfoLabel : public juce::Label
{
public:
    InfoLabel() : juce::Label ({}, {}) {}

    /** 0 for an empty text, else (text width in the label's font, in whole pixels, + 10) times
        the font scale. */
    float getBandWidth() const;

    /** The text as a single line of the given width shows it: whole when it fits, else its first
        characters and "..." (nothing but "..." when no character fits). */
    static juce::String shortenToWidth (const juce::String& text, const juce::Font& font, int width);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    bool hoverCallbacksEnabled = false;
    bool multiLine = false;  ///< several lines in the lower 85 % of the label
    bool hideText = false;   ///< the band alone

private:
    void paintContent (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoLabel)
};

} // namespace tarnex_forms
} // namespace korvane::gui
