/*
 * Starts the standalone program by filling in its options and handing them to a new
 * PluginStandalone. One callback creates the processor; the other accepts saved state only if
 * StateCodec reads it as valid.
 */
#include "dunmoor/processor/StateCodec.h"
#include "standalone/PluginStandalone.h"

// The standalone program's application, in place of the plug-in client's own.
juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    korvane::StandaloneOptions options;
    options.applicationName = "Dunmoor";
    options.applicationVersion = "1.0.1";
    options.createProcessor = [] { return createPluginFilter(); };
    options.acceptsState = [] (const void* data, int size) { return Dunmoor::StateCodec::read (data, size).isValid(); };
    return new korvane::PluginStandalone (std::move (options));
}
