#pragma once

#include "gui/alerts/AlertComponent.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvane::gui
{

/** An alert with one text button per name, in display order. A click calls `onButton` with
    the clicked button once; the manager then dismisses the alert. Message thread. */
class AlertWithButtons : public AlertComponent
{
public:
    AlertWithButtons (AlertManager& manager, const juce::String& title, const juce::String& message,
                      const juce::StringArray& buttonNames);
    ~AlertWithButtons() override;

    std::function<void (juce::TextButton&)> onButton;

    int getNumButtons() const noexcept { return (int) buttons.size(); }
    juce::TextButton* getButton (int index) const;
    juce::TextButton* findButton (const juce::String& name) const;

protected:
    void layoutContent() override;

    /** The area above the button row. */
    juce::Rectangle<int> getAreaAboveButtons() const noexcept { return aboveButtons; }

private:
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::Rectangle<int> aboveButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWithButtons)
};

} // namespace korvane::gui
