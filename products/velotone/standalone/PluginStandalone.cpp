/*
 * Sets up the standalone application around the framework's own start and stop. The options supply
 * the processor factory, createWindow() supplies the main window, and a static opener on the
 * editor class links the editor to that window's holder. The opener is in place for the whole time
 * between the framework's initialise and shutdown.
 */
#include "velotone/standalone/PluginStandalone.h"

#include "velotone/editor/VelotoneProLEAudioProcessorEditor.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

korvane::StandaloneOptions PluginStandalone::makeOptions()
{
    korvane::StandaloneOptions options;
    options.applicationName = "Velotone";
    options.applicationVersion = "1.0.1";
    options.createProcessor = [] { return new VelotoneProLEAudioProcessor(); };
    return options;
}

PluginStandalone::PluginStandalone (korvane::StandaloneOptions productOptions)
    : korvane::PluginStandalone (std::move (productOptions))
{
}

void PluginStandalone::initialise (const juce::String& commandLine)
{
    VelotoneProLEAudioProcessorEditor::settingsDialogOpener = [] (int midiChannel, std::function<void (int)> channelChosen)
    {
        // The window is looked up at each call, so no pointer to it can go stale. Without a window
        // of this type the request is dropped and channelChosen is not called.
        if (auto* window = dynamic_cast<StandaloneFilterWindow*> (korvane::StandaloneFilterWindow::findOnDesktop()))
            window->getHolder()->showAudioSettingsDialog (midiChannel, std::move (channelChosen));
    };

    korvane::PluginStandalone::initialise (commandLine);
}

void PluginStandalone::shutdown()
{
    korvane::PluginStandalone::shutdown();
    VelotoneProLEAudioProcessorEditor::settingsDialogOpener = nullptr;
}

std::unique_ptr<korvane::StandaloneFilterWindow> PluginStandalone::createWindow()
{
    auto made = std::make_unique<StandaloneFilterWindow> (getApplicationName(), juce::Colour (0xFFFFFFFF), getSettings(),
                                                          getOptions());
    made->setUsingNativeTitleBar (true);
    made->setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF000000));
    // Must follow the title bar change: the constructor's placement was worked out for the size
    // with the 20-pixel bar.
    made->placeOnScreen();
    return made;
}
