#include "velotone/standalone/PluginStandalone.h"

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

std::unique_ptr<korvane::StandaloneFilterWindow> PluginStandalone::createWindow()
{
    auto made = std::make_unique<StandaloneFilterWindow> (getApplicationName(), juce::Colour (0xFFFFFFFF), getSettings(),
                                                          getOptions());
    made->setUsingNativeTitleBar (true);
    made->setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF000000));
    return made;
}
