#pragma once

#include "standalone/StandaloneFilterWindow.h"
#include "standalone/StandaloneOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane
{

/** The standalone program's application: it opens the settings file, makes the main window
    and makes the framework's settings windows find its holder. A quit request from the
    system (or SIGTERM) stores the processor state, closes any open dialogue and quits.
    Message thread. */
class PluginStandalone : public juce::JUCEApplication,
                         private juce::Timer
{
public:
    static constexpr int quitRetryDelayMs = 100;

    explicit PluginStandalone (StandaloneOptions options);
    ~PluginStandalone() override;

    const juce::String getApplicationName() override { return options.applicationName; }
    const juce::String getApplicationVersion() override { return options.applicationVersion; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    virtual std::unique_ptr<StandaloneFilterWindow> createWindow();

    StandaloneFilterWindow* getWindow() const noexcept { return window.get(); }
    juce::PropertiesFile* getSettings() const noexcept { return settings.get(); }

protected:
    const StandaloneOptions& getOptions() const noexcept { return options; }

    /** Ends the message loop; tests look instead. */
    virtual void quitApplication() { quit(); }

private:
    void timerCallback() override;

    const StandaloneOptions options;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneFilterWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginStandalone)
};

} // namespace korvane
