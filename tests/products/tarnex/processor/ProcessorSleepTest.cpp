#include "support/ScopedDataRoot.h"
#include "support/SleepRender.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include "core/processing/SleepGate.h"

#include <gtest/gtest.h>

// The delay lines add a denormal guard to every sample they read, so Tarnex's silence is
// ~1e-20 rather than zeros until the gate clears them: the renders agree within the tail floor.
TEST (TarnexSleepTest, SleepsThroughSilenceAndWakesOnTheNotesSample)
{
    const korvane::test::ScopedDataRoot root;
    using Tarnex::TarnexAudioProcessor;

    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        korvane::test::checkSleepAgainstAwake ([] { return std::make_unique<TarnexAudioProcessor>(); },
                                               [] (TarnexAudioProcessor& p) -> korvane::SleepGate& { return p.getSleepGate(); },
                                               [] (TarnexAudioProcessor&) {},
                                               [] (TarnexAudioProcessor& p) { korvane::test::setNormalised (p, "OutputAmp", 0.3f); },
                                               rate, 60, false);
    }
}
