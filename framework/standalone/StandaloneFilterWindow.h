#pragma once

#include "standalone/StandalonePluginHolder.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <optional>

namespace korvane
{

/** The standalone program's main window: it owns the plug-in holder, shows the processor's
    editor, keeps its size in step with the editor's limits and remembers its position in the
    settings file. The "Options" button in its title bar opens the menu for the device
    settings and for saving, loading and resetting the processor state. Message thread. */
class StandaloneFilterWindow : public juce::DocumentWindow,
                               private juce::Button::Listener
{
public:
    enum MenuItem
    {
        audioMidiSettings = 1,
        saveState,
        loadState,
        resetState
    };

    class MainContentComponent;

    /** Keeps the window's size within the editor's own limits and aspect ratio, with the
        title bar and the notification bar added around it. */
    class DecoratorConstrainer final : public juce::ComponentBoundsConstrainer
    {
    public:
        void setMainContentComponent (MainContentComponent* newContent) noexcept { content = newContent; }

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                          bool stretchingTop, bool stretchingLeft, bool stretchingBottom, bool stretchingRight) override;

    private:
        MainContentComponent* content = nullptr;
    };

    StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                            const StandaloneOptions& options, const juce::String& preferredDefaultDeviceName = {},
                            juce::Array<StandalonePluginHolder::ChannelLayout> channelLayouts = {});
    ~StandaloneFilterWindow() override;

    virtual StandalonePluginHolder* getHolder() { return holder.get(); }

    /** The first of the desktop's windows that is a StandaloneFilterWindow, or null. */
    static StandaloneFilterWindow* findOnDesktop();

    /** Where a window of the size goes: a stored position is kept inside the user area of
        its display (at the area's left or top edge when larger than it); without one
        (nullopt) the window is centred on the main display's user area. */
    static juce::Point<int> placeInUserArea (juce::Point<int> stored, juce::Point<int> size, juce::Rectangle<int> userArea);
    static juce::Point<int> centreInUserArea (juce::Point<int> size, juce::Rectangle<int> userArea);

    virtual void menuCallback (int result);
    void resetToDefaultState();
    /** The device settings in a window of their own. */
    virtual void showAudioSettings();

    MainContentComponent* getMainContent() const noexcept;
    juce::TextButton& getOptionsButton() noexcept { return optionsButton; }

    void resized() override;
    void closeButtonPressed() override;

protected:
    /** For a product's own form of the window, with the holder it made. */
    StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour, std::unique_ptr<StandalonePluginHolder> holder);

    /** The items the "Options" button offers; their ids go to menuCallback. */
    virtual juce::PopupMenu createOptionsMenu();

    /** "windowX" and "windowY" of the settings file, when both are there. */
    std::optional<juce::Point<int>> getStoredPosition() const;

private:
    void buttonClicked (juce::Button*) override;
    void setNewContent();
    void placeInitially();

    std::unique_ptr<StandalonePluginHolder> holder;
    juce::TextButton optionsButton { "Options" };
    DecoratorConstrainer constrainer;
    juce::Component::SafePointer<juce::DialogWindow> audioSettingsWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindow)
};

/** Shows the editor and, above it, a bar that says why the program makes no sound: audio
    input muted against feedback, or no audio device open. */
class StandaloneFilterWindow::MainContentComponent final : public juce::Component,
                                                           private juce::Value::Listener,
                                                           private juce::Button::Listener,
                                                           private juce::ComponentListener,
                                                           private juce::ChangeListener
{
public:
    static constexpr int notificationHeight = 30;

    class NotificationArea final : public juce::Component
    {
    public:
        explicit NotificationArea (juce::Button::Listener& settingsListener);

        juce::Label& getLabel() noexcept { return label; }
        juce::TextButton& getSettingsButton() noexcept { return settingsButton; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        juce::Label label { "notification", "Audio input is muted to avoid feedback loop" };
        juce::TextButton settingsButton { "Settings..." };
    };

    explicit MainContentComponent (StandaloneFilterWindow& owner);
    ~MainContentComponent() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    NotificationArea& getNotificationArea() noexcept { return notificationArea; }
    bool isNotificationShown() const noexcept { return notificationShown; }

    /** The window's content border plus the notification bar when it shows. */
    juce::BorderSize<int> getBorderWithNotification() const;

    void resized() override;

private:
    juce::Rectangle<int> getEditorArea() const;
    void fitToEditor();
    void setNotificationShown (bool shown);
    void updateNotification();
    void valueChanged (juce::Value&) override;
    void buttonClicked (juce::Button*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    StandaloneFilterWindow& window;
    NotificationArea notificationArea { *this };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Value mutedValue;
    bool notificationShown = false;
    bool resizingFromEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};

} // namespace korvane
