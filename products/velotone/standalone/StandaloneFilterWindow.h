#pragma once

#include "velotone/standalone/StandalonePluginHolder.h"

#include "standalone/StandaloneFilterWindow.h"

/** Velotone's main window: the framework's window around Velotone's holder. It follows the
    editor's size and cannot be resized by its frame; the editor's own settings button and the
    notification bar's "Settings..." open the holder's "Audio/MIDI Settings" dialog, and of
    the options menu only the reset acts. A stored position is used as it is unless it lies
    off every display, when it is moved onto the main display. Message thread. */
class StandaloneFilterWindow final : public korvane::StandaloneFilterWindow
{
public:
    static constexpr int titleBarHeight = 20;

    StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                            const korvane::StandaloneOptions& options, const juce::String& preferredDefaultDeviceName = {},
                            juce::Array<StandalonePluginHolder::ChannelLayout> channelLayouts = {});

    StandalonePluginHolder* getHolder() override;

    /** Where a window of the bounds goes: unchanged while it overlaps one of the displays'
        user areas, else kept inside the main display's user area. */
    static juce::Point<int> placeOnADisplay (juce::Rectangle<int> bounds, const juce::Displays& displays);

    /** At the stored position (see placeOnADisplay), or centred without one; again after the
        title bar changes, which changes the window's size. */
    void placeOnScreen();

    void menuCallback (int result) override;
    void showAudioSettings() override;
    void resized() override;

private:
    juce::PopupMenu createOptionsMenu() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindow)
};
