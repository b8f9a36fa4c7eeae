#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "ScopedDataRoot.h"

// Every test executable runs with JUCE initialised (timers, the message manager on this
// thread) and with the data folders pointed away from the real home folder.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    korvane::test::ScopedDataRoot dataRoot;
    return RUN_ALL_TESTS();
}
