#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

class AlertManager;

/** The common part of every alert: a raised box with a title and a message, shown over the
    manager's parent. The manager owns it; an alert asks the manager to dismiss it and is then
    deleted asynchronously, never inside its own callbacks. Message thread. */
class AlertComponent : public juce::Component
{
public:
    AlertComponent (AlertManager& manager, const juce::String& title, const juce::String& message);
    ~AlertComponent() override;

    /** Modal alerts dim and block what lies below them; notifications do not. */
    virtual bool isModal() const { return true; }

    const juce::String& getTitle() const noexcept   { return title; }
    const juce::String& getMessage() const noexcept { return message; }

    /** Replaces the message and, when it changed, lays out and repaints. */
    void setMessage (const juce::String& newMessage);

    /** True once dismissed: it is hidden and waits for deletion; its buttons no longer act. */
    bool isDismissed() const noexcept { return dismissed; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** The area below title and message, for the subclass's controls. */
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }

    /** Lays out the subclass's controls in getContentArea(). */
    virtual void layoutContent() {}

    float getCornerSize() const noexcept;
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getMessageArea() const noexcept { return messageArea; }

    AlertManager& manager;

private:
    friend class AlertManager;

    juce::String title, message;
    juce::Rectangle<int> titleArea, messageArea, contentArea;
    bool dismissed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertComponent)
};

} // namespace korvane::gui
