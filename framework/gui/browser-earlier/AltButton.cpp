/*
 * Ctrl is sampled on each mouse move and kept as a flag with a matching button text; leaving the
 * button resets both to the plain save.
 */
#include "gui/browser-earlier/AltButton.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

void AltButton::setQuickSave (bool on)
{
    quickSave = on;
    setButtonText (on ? "Quick Save" : "Save");
}

void AltButton::mouseMove (const juce::MouseEvent& event)
{
    setQuickSave (event.mods.isCtrlDown());
    juce::TextButton::mouseMove (event);
}

void AltButton::mouseExit (const juce::MouseEvent& event)
{
    setQuickSave (false);
    juce::TextButton::mouseExit (event);
}

} // namespace tarnex_forms
} // namespace korvane::gui
