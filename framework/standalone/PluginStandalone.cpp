/*
 * Runs the standalone program from start to quit. Startup opens the settings, installs the hook
 * that looks up the window's holder, and only then makes the window. A SIGTERM is noticed by
 * polling on a timer and joins the same path as a system quit request, which saves the processor
 * state and repeats itself after a short delay while dialogues are open.
 */
#include "standalone/PluginStandalone.h"

#include "standalone/StandaloneSettingsFile.h"
#include "standalone/TerminationSignal.h"

namespace korvane
{
namespace
{
constexpr int signalPollIntervalMs = 50;
}

PluginStandalone::PluginStandalone (StandaloneOptions o) : options (std::move (o))
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
}

PluginStandalone::~PluginStandalone() = default;

void PluginStandalone::initialise (const juce::String&)
{
    settings = StandaloneSettingsFile::open (options.applicationName);

    gui::StandaloneHook::install ([]() -> gui::StandaloneHolder*
    {
        auto* found = StandaloneFilterWindow::findOnDesktop();
        return found != nullptr ? found->getHolder() : nullptr;
    });

    window = createWindow();
    window->setVisible (true);

    // Only the program itself listens for SIGTERM; a test that makes one does not.
    if (isStandaloneApp())
    {
        TerminationSignal::install();
        startTimer (signalPollIntervalMs);
    }
}

std::unique_ptr<StandaloneFilterWindow> PluginStandalone::createWindow()
{
    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    return std::make_unique<StandaloneFilterWindow> (getApplicationName(), background, settings.get(), options);
}

void PluginStandalone::shutdown()
{
    stopTimer();
    // The window goes first: its destructor writes its position into the settings, which are saved
    // and freed below.
    window = nullptr;
    gui::StandaloneHook::remove();

    if (settings != nullptr)
        settings->saveIfNeeded();

    settings = nullptr;
}

void PluginStandalone::systemRequestedQuit()
{
    if (window != nullptr)
        window->getHolder()->savePluginState();

    auto& modal = *juce::ModalComponentManager::getInstance();

    if (modal.getNumModalComponents() == 0)
    {
        quitApplication();
        return;
    }

    // Dialogues close first, the topmost first; the quit follows once they are gone.
    juce::Array<juce::Component::SafePointer<juce::Component>> dialogues;

    // Collected before any is dismissed, as dismissing changes the modal list; the safe pointers
    // skip a dialogue that goes with another.
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        dialogues.add (modal.getModalComponent (i));

    for (auto& dialogue : dialogues)
        if (dialogue != nullptr)
            dialogue->exitModalState (0);

    // The application is looked up again because it may be gone when the delay ends.
    juce::Timer::callAfterDelay (quitRetryDelayMs, []
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
}

void PluginStandalone::timerCallback()
{
    if (! TerminationSignal::wasReceived())
        return;

    // Stopped first, so one signal makes one request.
    stopTimer();
    systemRequestedQuit();
}

} // namespace korvane
