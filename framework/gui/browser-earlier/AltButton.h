#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The bottom bar's "Save": it reads "Quick Save" once the mouse has moved over it with Ctrl
    held, and "Save" again when it moves without Ctrl or leaves. A click acts on the state the
    last move set, not on the keys held at the click. Message thread. */
class AltButton : public juce::TextButton
{
public:
    AltButton() : juce::TextButton ("Save") {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    bool quickSave = false;

private:
    void setQuickSave (bool on);
};

} // namespace tarnex_forms
} // namespace korvane::gui
