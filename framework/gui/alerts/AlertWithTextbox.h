#pragma once

#include "gui/alerts/AlertWithButtons.h"

namespace korvane::gui
{

/** An alert with buttons and one single-line text field, focused when shown (a rename, a new
    folder's name). Message thread. */
class AlertWithTextbox : public AlertWithButtons
{
public:
    AlertWithTextbox (AlertManager& manager, const juce::String& title, const juce::String& message,
                      const juce::StringArray& buttonNames);

    juce::TextEditor& getTextEditor() noexcept { return editor; }
    juce::String getText() const { return editor.getText(); }

    void visibilityChanged() override;

protected:
    void layoutContent() override;

private:
    juce::TextEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWithTextbox)
};

} // namespace korvane::gui
