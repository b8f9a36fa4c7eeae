#pragma once

#include "gui/family/TarnexForms.h"
#include "gui/shared/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The earlier browser's text field: the browser font, a placeholder while empty (drawn by the
    browser look-and-feel) and an optional clear button. Return and escape give the focus away.
    Message thread; trigger the async update to re-apply the font after a scale change. */
class TextBar : public juce::TextEditor,
                public juce::AsyncUpdater
{
public:
    /** The clear button's icon is the lookup's "exit_icon_png". */
    explicit TextBar (bool withClearButton = false, const ResourceLookup& resources = {});

    /** Stored after a leading space. */
    void setPlaceholder (const juce::String& text);

    /** Re-applies the font to all text, updates isEmpty and repaints. */
    void refreshDisplay();

    void resized() override;
    void handleAsyncUpdate() override { refreshDisplay(); }

    bool isEmpty = true;
    juce::String placeholder;
    juce::ImageButton clearButton;

private:
    bool withClear;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextBar)
};

} // namespace tarnex_forms
} // namespace korvane::gui
