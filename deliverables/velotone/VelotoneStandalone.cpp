#include "velotone/standalone/PluginStandalone.h"

// The standalone program's application, in place of the plug-in client's own.
juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    auto options = PluginStandalone::makeOptions();
    options.createProcessor = [] { return createPluginFilter(); };
    return new PluginStandalone (std::move (options));
}
