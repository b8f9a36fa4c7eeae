/*
 * Wraps the product's holder in the framework's window and decides where the window goes and what
 * its menu and settings requests do. The constructor creates the holder, fixes the frame and
 * places the window; later requests for settings go through getHolder() to that same holder.
 */
#include "velotone/standalone/StandaloneFilterWindow.h"

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                                                const korvane::StandaloneOptions& options,
                                                const juce::String& preferredDefaultDeviceName,
                                                juce::Array<StandalonePluginHolder::ChannelLayout> channelLayouts)
    : korvane::StandaloneFilterWindow (title, backgroundColour,
                                       std::make_unique<StandalonePluginHolder> (options, settings, preferredDefaultDeviceName,
                                                                                 std::move (channelLayouts)))
{
    setTitleBarHeight (titleBarHeight);

    // The window takes the editor's size; the editor alone changes it.
    setConstrainer (nullptr);
    setResizable (false, false);

    // Comes after the title bar height and resize settings, because centring and the display check
    // use the window's size.
    placeOnScreen();
}

void StandaloneFilterWindow::placeOnScreen()
{
    if (const auto stored = getStoredPosition())
        setTopLeftPosition (placeOnADisplay (getBounds().withPosition (*stored), juce::Desktop::getInstance().getDisplays()));
    else
        centreWithSize (getWidth(), getHeight());
}

StandalonePluginHolder* StandaloneFilterWindow::getHolder()
{
    // The cast is unchecked; it relies on the constructor handing the base a
    // StandalonePluginHolder.
    return static_cast<StandalonePluginHolder*> (korvane::StandaloneFilterWindow::getHolder());
}

// Any overlap is enough: with a user area of 1920 by 1040 at the origin, a window 800 wide at
// (1900, 100) stays, though only 20 pixels show. At (1920, 100) it merely touches the edge and is
// moved. With no primary display the position is returned unchanged.
juce::Point<int> StandaloneFilterWindow::placeOnADisplay (juce::Rectangle<int> bounds, const juce::Displays& displays)
{
    for (const auto& display : displays.displays)
        if (display.userArea.intersects (bounds))
            return bounds.getPosition();

    const auto* main = displays.getPrimaryDisplay();

    if (main == nullptr)
        return bounds.getPosition();

    return placeInUserArea (bounds.getPosition(), { bounds.getWidth(), bounds.getHeight() }, main->userArea);
}

juce::PopupMenu StandaloneFilterWindow::createOptionsMenu()
{
    // The program keeps its state in its settings file; there are no state files to offer.
    juce::PopupMenu menu;
    // The false disables the item, so it is shown but cannot be chosen; the same goes for the next
    // one.
    menu.addItem (saveState, TRANS ("Save current state..."), false);
    menu.addItem (loadState, TRANS ("Load a saved state..."), false);
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));
    return menu;
}

void StandaloneFilterWindow::menuCallback (int result)
{
    if (result == resetState)
        resetToDefaultState();
}

void StandaloneFilterWindow::showAudioSettings()
{
    // The bar also shows when no device is open, so its dialog acts on the channel too.
    getHolder()->showAudioSettingsDialogForProcessor();
}

void StandaloneFilterWindow::resized()
{
    juce::DocumentWindow::resized();

    // The 20-pixel bar gives a button 16 high. With a native title bar the height comes to -4,
    // which JUCE treats as 0, so the button takes no space.
    const auto barHeight = isUsingNativeTitleBar() ? 0 : juce::jmin (getTitleBarHeight(), getHeight() - 4);
    getOptionsButton().setBounds (5, 3, 60, barHeight - 4);
}
