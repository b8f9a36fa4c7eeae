#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "ScopedDataRoot.h"

#include <cstdlib>

// Every test executable runs with JUCE initialised (timers, the message manager on this
// thread) and with the data folders pointed away from the real home folder.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    // JUCE asks gsettings for the desktop's theme and scale; its default backend would write
    // ~/.cache/dconf, the memory one answers the defaults and writes nothing.
    ::setenv ("GSETTINGS_BACKEND", "memory", 1);
    juce::ScopedJuceInitialiser_GUI juce;
    korvane::test::ScopedDataRoot dataRoot;
    return RUN_ALL_TESTS();
}
