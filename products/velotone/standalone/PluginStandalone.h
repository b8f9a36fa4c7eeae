#pragma once

#include "velotone/standalone/StandaloneFilterWindow.h"

#include "standalone/PluginStandalone.h"

/** The standalone Velotone program: the framework's application with Velotone's window, which
    it shows with the system's own title bar. Message thread. */
class PluginStandalone : public korvane::PluginStandalone
{
public:
    /** Velotone's name, version and processor; tests change the device types. */
    static korvane::StandaloneOptions makeOptions();

    explicit PluginStandalone (korvane::StandaloneOptions options = makeOptions());

    /** Also lets the editor's settings button reach the main window's holder. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    std::unique_ptr<korvane::StandaloneFilterWindow> createWindow() override;
};
