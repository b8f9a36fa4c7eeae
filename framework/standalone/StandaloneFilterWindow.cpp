/*
 * Hosts a processor's editor in a desktop window and keeps the sizes of the two in step. A window
 * drag passes through the constrainer, which asks the editor's own limits, and then down through
 * the content to the editor. An editor that resizes itself makes the content fit it, and the
 * window follows the content. Mute and device changes re-evaluate the notification bar, whose
 * height counts in both directions. The content and its editor use the holder and its processor,
 * so teardown and reset both remove the content before the processor goes.
 */
#include "standalone/StandaloneFilterWindow.h"

#include "gui/plugin/AudioMidiSettingsWindow.h"

namespace korvane
{
namespace
{
constexpr int noStoredPosition = -100;
const juce::Identifier windowXKey ("windowX");
const juce::Identifier windowYKey ("windowY");
const juce::Identifier filterStateKey ("filterState");

constexpr int windowButtons = juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton;
constexpr int audioSettingsWidth = 500, audioSettingsHeight = 450;
constexpr juce::uint32 notificationBackground = 0xFFFAFAD2, notificationLine = 0xFFB8860B;
} // namespace

//==============================================================================
StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                                                const StandaloneOptions& options, const juce::String& preferredDefaultDeviceName,
                                                juce::Array<StandalonePluginHolder::ChannelLayout> channelLayouts)
    : StandaloneFilterWindow (title, backgroundColour,
                              std::make_unique<StandalonePluginHolder> (options, settings, preferredDefaultDeviceName,
                                                                        std::move (channelLayouts)))
{
}

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour,
                                                std::unique_ptr<StandalonePluginHolder> newHolder)
    : juce::DocumentWindow (title, backgroundColour, windowButtons, true), holder (std::move (newHolder))
{
    jassert (holder != nullptr);
    setConstrainer (&constrainer);
    setTitleBarButtonsRequired (windowButtons, false);

    // The menu opens on mouse-down, as a title-bar menu does.
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.addListener (this);
    // Component's version is named because ResizableWindow discourages direct children in favour
    // of its content component; this button belongs to the title bar.
    Component::addAndMakeVisible (optionsButton);

    setNewContent();

    // Before placing: a resizable window's border is thicker, and the placement needs its size.
    if (auto* editor = holder->getProcessor()->getActiveEditor())
        setResizable (editor->isResizable(), false);

    placeInitially();
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    // The position is written while the window still has its bounds and the holder can still give
    // the settings.
    if (auto* settings = holder->getSettings())
    {
        settings->setValue (windowXKey.toString(), getX());
        settings->setValue (windowYKey.toString(), getY());
    }

    // The dialogue's content was built with references to the holder and its device manager, so it
    // must not outlive them.
    if (audioSettingsWindow != nullptr)
        delete audioSettingsWindow.getComponent();

    holder->stopProcessing();
    // The constrainer keeps a plain pointer to the content, so it is cleared before the content is
    // deleted. The content's destructor still reaches the holder and the processor, which is why
    // the holder goes last.
    constrainer.setMainContentComponent (nullptr);
    clearContentComponent();
    holder = nullptr;
}

StandaloneFilterWindow* StandaloneFilterWindow::findOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<StandaloneFilterWindow*> (desktop.getComponent (i)))
            return window;

    return nullptr;
}

StandaloneFilterWindow::MainContentComponent* StandaloneFilterWindow::getMainContent() const noexcept
{
    // Null while no content is set, as in the middle of a reset.
    return dynamic_cast<MainContentComponent*> (getContentComponent());
}

void StandaloneFilterWindow::setNewContent()
{
    auto* content = new MainContentComponent (*this);
    constrainer.setMainContentComponent (content);
    // The window owns the content, and the true makes it follow the content's size, so a bar that
    // appears makes the window taller.
    setContentOwned (content, true);
}

juce::Point<int> StandaloneFilterWindow::placeInUserArea (juce::Point<int> stored, juce::Point<int> size, juce::Rectangle<int> area)
{
    // In an area from 0 to 1920, a window 800 wide stored at 1500 moves to 1120, its rightmost
    // place. One 2000 wide would give an upper limit of -80; jmax raises it to the area's left
    // edge, which keeps jlimit's range valid and the title bar's start on screen.
    return { juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - size.x), stored.x),
             juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - size.y), stored.y) };
}

juce::Point<int> StandaloneFilterWindow::centreInUserArea (juce::Point<int> size, juce::Rectangle<int> area)
{
    // A window of 800 by 600 in an area of 1920 by 1040 at the origin goes to 560, 220.
    return { area.getX() + area.getWidth() / 2 - size.x / 2, area.getY() + area.getHeight() / 2 - size.y / 2 };
}

std::optional<juce::Point<int>> StandaloneFilterWindow::getStoredPosition() const
{
    auto* settings = holder->getSettings();

    if (settings == nullptr)
        return std::nullopt;

    // The default marks a missing key; one missing coordinate is enough to drop the pair and
    // centre the window.
    const auto x = settings->getIntValue (windowXKey.toString(), noStoredPosition);
    const auto y = settings->getIntValue (windowYKey.toString(), noStoredPosition);

    if (x == noStoredPosition || y == noStoredPosition)
        return std::nullopt;

    return juce::Point<int> (x, y);
}

void StandaloneFilterWindow::placeInitially()
{
    const juce::Point<int> size (getWidth(), getHeight());
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    juce::Point<int> position;

    if (const auto stored = getStoredPosition())
    {
        // The stored position is held inside the display that its rectangle falls on, which need
        // not be the main one. If no display is found, it is used as stored.
        const auto* display = displays.getDisplayForRect ({ stored->x, stored->y, size.x, size.y });
        position = display != nullptr ? placeInUserArea (*stored, size, display->userArea) : *stored;
    }
    else if (const auto* main = displays.getPrimaryDisplay())
    {
        position = centreInUserArea (size, main->userArea);
    }

    // Going through the constrainer applies the editor's size limits from the start. With neither
    // a stored position nor a primary display, the position is 0, 0.
    setBoundsConstrained ({ position.x, position.y, size.x, size.y });
}

void StandaloneFilterWindow::resized()
{
    juce::DocumentWindow::resized();

    const auto barHeight = isUsingNativeTitleBar() ? 0 : juce::jmin (getTitleBarHeight(), getHeight() - 4);
    // A bar 26 high gives a button 18 high. With a native title bar the height is -8, which
    // setBounds turns into 0, so the button takes no space.
    optionsButton.setBounds (8, 6, 60, barHeight - 8);
}

void StandaloneFilterWindow::closeButtonPressed()
{
    // Saved here because quitting this way does not pass through systemRequestedQuit.
    holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

juce::PopupMenu StandaloneFilterWindow::createOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (audioMidiSettings, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, TRANS ("Save current state..."));
    menu.addItem (loadState, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));
    return menu;
}

void StandaloneFilterWindow::buttonClicked (juce::Button*)
{
    const auto options = juce::PopupMenu::Options().withMousePosition().withStandardItemHeight (getHeight() / 35);
    createOptionsMenu().showMenuAsync (options, juce::ModalCallbackFunction::forComponent (
                                                    +[] (int result, StandaloneFilterWindow* window) { window->menuCallback (result); }, this));
}

void StandaloneFilterWindow::menuCallback (int result)
{
    // Dismissing the menu gives 0, which no item uses since the ids start at 1, so it falls to the
    // default case.
    switch (result)
    {
        case audioMidiSettings: showAudioSettings(); break;
        case saveState:         holder->askUserToSaveState(); break;
        case loadState:         holder->askUserToLoadState(); break;
        case resetState:        resetToDefaultState(); break;
        default:                break;
    }
}

void StandaloneFilterWindow::resetToDefaultState()
{
    // Audio stops first, then the editor goes, and only then the processor they both use. The
    // rebuild runs the other way round, with processing started again once the new content is in
    // place.
    holder->stopProcessing();
    constrainer.setMainContentComponent (nullptr);
    clearContentComponent();
    holder->deleteProcessor();

    if (auto* settings = holder->getSettings())
        settings->removeValue (filterStateKey.toString());

    holder->createProcessor();
    setNewContent();
    holder->startProcessing();
}

void StandaloneFilterWindow::showAudioSettings()
{
    // At most one settings window exists at a time. The safe pointer becomes null when the
    // dialogue is closed and deleted, so the next call makes a new one.
    if (audioSettingsWindow != nullptr)
    {
        audioSettingsWindow->toFront (true);
        return;
    }

    const auto [inputs, outputs] = gui::AudioMidiSettingsWindow::findMaximumChannels (*holder);
    auto content = std::make_unique<gui::AudioMidiSettingsWindow> (*holder, holder->getDeviceManager(), inputs, outputs);
    content->setSize (audioSettingsWidth, audioSettingsHeight);

    juce::DialogWindow::LaunchOptions launch;
    // Ownership passes from the unique_ptr to the launch options and on to the dialogue, which
    // deletes the content.
    launch.content.setOwned (content.release());
    launch.dialogTitle = TRANS ("Audio/MIDI Settings");
    launch.dialogBackgroundColour = getBackgroundColour();
    launch.componentToCentreAround = this;
    launch.escapeKeyTriggersCloseButton = true;
    launch.useNativeTitleBar = false;
    launch.resizable = false;
    audioSettingsWindow = launch.launchAsync();
}

//==============================================================================
void StandaloneFilterWindow::DecoratorConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                                const juce::Rectangle<int>& limits, bool stretchingTop,
                                                                bool stretchingLeft, bool stretchingBottom, bool stretchingRight)
{
    // Between contents, or when the editor has no constrainer, the window's own plain limits
    // apply.
    auto* editor = content != nullptr ? content->getEditor() : nullptr;
    auto* editorConstrainer = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (editorConstrainer == nullptr)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, stretchingTop, stretchingLeft, stretchingBottom,
                                                       stretchingRight);
        return;
    }

    const auto border = content->getBorderWithNotification();
    const auto requested = bounds;

    // The editor's limits are for the editor alone, so the decoration is taken off first and put
    // back after. With a border of 1 at the sides and bottom and 57 on top, a window of 802 by 658
    // asks for an editor of 800 by 600; if that is cut to 800 by 500, the window becomes 802 by
    // 558.
    auto editorBounds = border.subtractedFrom (bounds);
    const auto editorPrevious = border.subtractedFrom (previous);
    editorConstrainer->checkBounds (editorBounds, editorPrevious, limits, stretchingTop, stretchingLeft, stretchingBottom,
                                    stretchingRight);
    bounds = border.addedTo (editorBounds).withPosition (requested.getPosition());

    // The edge opposite the dragged one must stay put after the size was corrected. Dragging the
    // top with the previous bottom at 700 and a corrected height of 558 puts y at 142. Without a
    // stretch on an axis, the requested position stands.
    if (stretchingTop && ! stretchingBottom)
        bounds.setY (previous.getBottom() - bounds.getHeight());
    if (stretchingBottom && ! stretchingTop)
        bounds.setY (previous.getY());
    if (stretchingLeft && ! stretchingRight)
        bounds.setX (previous.getRight() - bounds.getWidth());
    if (stretchingRight && ! stretchingLeft)
        bounds.setX (previous.getX());
}

//==============================================================================
StandaloneFilterWindow::MainContentComponent::NotificationArea::NotificationArea (juce::Button::Listener& settingsListener)
{
    // Holds because paint covers every pixel: one line at the bottom, the background above it.
    setOpaque (true);
    label.setColour (juce::Label::textColourId, juce::Colour (0xFF000000));
    settingsButton.addListener (&settingsListener);
    addAndMakeVisible (label);
    addAndMakeVisible (settingsButton);
}

void StandaloneFilterWindow::MainContentComponent::NotificationArea::paint (juce::Graphics& g)
{
    auto r = getLocalBounds();
    g.setColour (juce::Colour (notificationLine));
    g.fillRect (r.removeFromBottom (1));
    g.setColour (juce::Colour (notificationBackground));
    g.fillRect (r);
}

void StandaloneFilterWindow::MainContentComponent::NotificationArea::resized()
{
    auto r = getLocalBounds().reduced (5);
    // A bar with less than 70 to spare gives the button everything and leaves the label empty.
    settingsButton.setBounds (r.removeFromRight (juce::jmin (70, r.getWidth())));
    label.setBounds (r);
}

//==============================================================================
StandaloneFilterWindow::MainContentComponent::MainContentComponent (StandaloneFilterWindow& owner) : window (owner)
{
    auto& holder = *window.getHolder();
    auto& processor = *holder.getProcessor();

    if (processor.hasEditor())
        editor.reset (processor.createEditorIfNeeded());
    else
        editor = std::make_unique<juce::GenericAudioProcessorEditor> (processor);

    // Shares the holder's value instead of copying it, so a change made elsewhere is seen here.
    mutedValue.referTo (holder.getMuteInputValue());

    if (editor != nullptr)
    {
        editor->addComponentListener (this);
        // Called directly because the editor already had its size before the listener was added.
        fitToEditor();
        addAndMakeVisible (*editor);
    }

    addChildComponent (notificationArea);

    // Without a feedback risk the mute value cannot show the bar, so its changes are not followed.
    if (holder.hasFeedbackRisk())
        mutedValue.addListener (this);

    holder.getDeviceManager().addChangeListener (this);
    updateNotification();
}

StandaloneFilterWindow::MainContentComponent::~MainContentComponent()
{
    if (auto* holder = window.getHolder())
        holder->getDeviceManager().removeChangeListener (this);

    if (editor != nullptr)
    {
        // Removed before the editor is deleted, so its end cannot call back into this
        // half-destroyed component.
        editor->removeComponentListener (this);

        // The processor must forget its active editor before that editor is deleted, as JUCE
        // expects of whoever hosts it.
        if (auto* holder = window.getHolder(); holder != nullptr && holder->getProcessor() != nullptr)
            holder->getProcessor()->editorBeingDeleted (editor.get());

        editor = nullptr;
    }
}

juce::BorderSize<int> StandaloneFilterWindow::MainContentComponent::getBorderWithNotification() const
{
    auto border = window.getContentComponentBorder();

    if (notificationShown)
        border.setTop (border.getTop() + notificationHeight);

    return border;
}

juce::Rectangle<int> StandaloneFilterWindow::MainContentComponent::getEditorArea() const
{
    // The size as seen here, with the editor's transform applied: 400 by 300 at a scale of 1.5
    // gives 600 by 450.
    return editor != nullptr ? getLocalArea (editor.get(), editor->getLocalBounds()) : juce::Rectangle<int>();
}

void StandaloneFilterWindow::MainContentComponent::fitToEditor()
{
    // While this is set, resized() only moves the editor. Otherwise the editor's own resize would
    // come back to it as a new size request.
    const juce::ScopedValueSetter<bool> following (resizingFromEditor, true);
    const auto area = getEditorArea();
    setSize (area.getWidth(), area.getHeight() + (notificationShown ? notificationHeight : 0));
}

void StandaloneFilterWindow::MainContentComponent::setNotificationShown (bool shown)
{
    // Set before the size changes, because resized() and the constrainer's border both read it. An
    // editor area of 600 by 400 makes the content 600 by 430 with the bar and 600 by 400 without.
    notificationShown = shown;
    notificationArea.setVisible (shown);

    if (editor != nullptr)
    {
        const auto area = getEditorArea();
        setSize (area.getWidth(), area.getHeight() + (notificationShown ? notificationHeight : 0));
    }
}

void StandaloneFilterWindow::MainContentComponent::updateNotification()
{
    auto& holder = *window.getHolder();
    const auto noDevice = holder.getDeviceManager().getCurrentAudioDevice() == nullptr;
    const auto muted = holder.hasFeedbackRisk() && (bool) mutedValue.getValue();

    // A missing device takes precedence over muting in the text, with the holder's error preferred
    // to the general message.
    if (noDevice)
        notificationArea.getLabel().setText (holder.getAudioDeviceError().isNotEmpty() ? holder.getAudioDeviceError()
                                                                                        : juce::String ("No audio device is open"),
                                             juce::dontSendNotification);
    else
        notificationArea.getLabel().setText ("Audio input is muted to avoid feedback loop", juce::dontSendNotification);

    // Skipped when the bar is hidden and stays so, which avoids a needless resize.
    if (noDevice || muted || notificationShown)
        setNotificationShown (noDevice || muted);
}

void StandaloneFilterWindow::MainContentComponent::resized()
{
    auto r = getLocalBounds();

    if (notificationShown)
        notificationArea.setBounds (r.removeFromTop (juce::jmin (notificationHeight, r.getHeight())));

    if (editor == nullptr)
        return;

    // An editor's bounds are set before its transform is applied, so places in this component go
    // through the inverse. At a scale of 2 under a bar 30 high, y becomes 15, which the transform
    // shows at 30.
    const auto inverse = editor->getTransform().inverted();
    const auto p = r.getTopLeft().toFloat().transformedBy (inverse);

    if (resizingFromEditor)
    {
        editor->setTopLeftPosition (p.roundToInt());
        return;
    }

    // The free area is converted to the editor's own units, so 800 by 600 at a scale of 2 asks for
    // 400 by 300. The editor's constrainer may still change that, and componentMovedOrResized then
    // fits the content to the result.
    editor->setBoundsConstrained (editor->getLocalArea (this, r.toFloat()).withPosition (p).toNearestIntEdges());
}

void StandaloneFilterWindow::MainContentComponent::valueChanged (juce::Value&)
{
    updateNotification();
}

void StandaloneFilterWindow::MainContentComponent::buttonClicked (juce::Button*)
{
    window.showAudioSettings();
}

void StandaloneFilterWindow::MainContentComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Also reached by the move that fitToEditor itself causes; the content then already has the
    // right size, so the exchange ends there.
    if (editor != nullptr)
        fitToEditor();
}

void StandaloneFilterWindow::MainContentComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The device manager reports here when its setup changes, so opening a device in the settings
    // window can clear the bar.
    updateNotification();
}

} // namespace korvane
