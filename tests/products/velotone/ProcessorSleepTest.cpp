/*
 * Renders a fresh processor at 44.1 and 48 kHz through the shared sleep check, playing the sine's
 * root key from a small library built for the run.
 */
#include "TinyLibrary.h"

#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include "support/SleepRender.h"

#include <gtest/gtest.h>

TEST (VelotoneSleepTest, SleepsThroughSilenceAndWakesOnTheNotesSample)
{
    auto folder = velotone_test::libraryFolder();
    folder.deleteRecursively();
    // The library has to be on disk before the check creates a processor, because the constructor
    // scans the folder.
    velotone_test::writeTinyLibrary (folder);

    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        korvane::test::checkSleepAgainstAwake (
            [] { return std::unique_ptr<VelotoneProLEAudioProcessor> (dynamic_cast<VelotoneProLEAudioProcessor*> (createPluginFilter())); },
            [] (VelotoneProLEAudioProcessor& p) -> korvane::SleepGate& { return p.getSleepGate(); },
            [] (VelotoneProLEAudioProcessor&) {},
            [] (VelotoneProLEAudioProcessor& p) { korvane::test::setNormalised (p, "MasterGain", 0.6f); },
            rate, velotone_test::sineRootKey);
    }

    folder.deleteRecursively();
}
