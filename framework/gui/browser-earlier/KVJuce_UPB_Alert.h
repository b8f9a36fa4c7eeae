#pragma once

#include "gui/browser-earlier/KVJuce_NotificationComponent.h"
#include "gui/browser-earlier/TextBar.h"

#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A modal in-window dialogue of the earlier browser: it covers its owner and draws, through
    the browser look-and-feel, a centred box with a title, a message, up to three buttons
    ("b1", "b2", "b3", results 0, 1, 2) and a progress bar or a text field. A press reports the
    text field's text, then the result, then closes the alert; it is deleted afterwards, never
    inside the press. Message thread. */
class KVJuce_UPB_Alert : public KVJuce_NotificationComponent
{
public:
    KVJuce_UPB_Alert (AlertManager& manager, juce::Component* owner, std::function<void (int)> resultCallback,
                      const juce::String& title, const juce::String& message, const juce::String& button1Text,
                      const juce::String& button2Text, const juce::String& button3Text, bool ownerWasHidden,
                      bool hasProgressBar, bool hasTextField);
    ~KVJuce_UPB_Alert() override;

    bool isModal() const override { return true; }

    void show() override;
    void hide() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setMessageText (const juce::String& text) { setMessage (text); }

    /** A text bar holding text, in place of any earlier one. */
    void addTextField (const juce::String& text);

    /** The progress display, in place of any earlier one; laid out instead of the buttons. */
    void setProgressBar (std::unique_ptr<juce::Component> bar);

    /** 0, 1, 2 for "b1", "b2", "b3", -1 for any other name. */
    static int getResultFor (const juce::Button& button);

    juce::Rectangle<int> getBox() const noexcept { return box; }

    std::function<void (int)> resultCallback;
    std::function<void (const juce::String&)> textCallback;
    juce::TextButton button1, button2, button3;
    std::unique_ptr<juce::Component> progressBar;
    std::unique_ptr<TextBar> textField;
    bool hasProgressBar;
    bool hasTextField;

private:
    void buttonPressed (juce::Button&);
    void place (juce::Component&, float x, float y, float w, float h) const;

    juce::Rectangle<int> box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_Alert)
};

} // namespace tarnex_forms
} // namespace korvane::gui
