/*
 * Runs the shared sleep check on this processor at 44.1 and 48 kHz. The helper reaches the
 * concrete type only through the lambdas, which build an instance, expose its sleep gate, fix the
 * random seed and set "Volume" to 0.3.
 */
#include "ProcessorFixture.h"

#include "support/SleepRender.h"

#include <gtest/gtest.h>

TEST (DunmoorSleepTest, SleepsThroughSilenceAndWakesOnTheNotesSample)
{
    const korvane::test::ScopedDataRoot root;

    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        korvane::test::checkSleepAgainstAwake ([] { return dunmoor_test::makeProcessor(); },
                                               [] (DunmoorAudioProcessor& p) -> korvane::SleepGate& { return p.getSleepGate(); },
                                               [] (DunmoorAudioProcessor& p) { p.getSynthesiser().setRandomSeed (20241); },
                                               [] (DunmoorAudioProcessor& p) { korvane::test::setNormalised (p, "Volume", 0.3f); },
                                               rate, 48);
    }
}
