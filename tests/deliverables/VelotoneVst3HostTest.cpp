/*
 * Hosts the built Velotone bundle against a tiny sample library written for the test, then checks
 * its description, its parameter texts, a played note and its state round trip. The library goes
 * to disk before the base fixture creates the instance, and both happen while the scoped data root
 * is in place.
 */
#include "deliverables/HostedInstrument.h"
#include "products/velotone/TinyLibrary.h"
#include "support/ScopedDataRoot.h"

namespace
{

// The bundle runs in this process, so it finds the tiny library below the test's data root.
class VelotoneVst3HostTest : public korvane::test::HostedInstrument
{
protected:
    void SetUp() override
    {
        // Must come before load, so the files exist when the instance is created. The data root is
        // a fixture member and so is already set up here.
        velotone_test::writeTinyLibrary (velotone_test::libraryFolder());
        load (VELOTONE_VST3_BUNDLE);
    }

    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (VelotoneVst3HostTest, DescribesItselfAsAKorvaneInstrument)
{
    EXPECT_EQ (description().name, "Velotone");
    EXPECT_EQ (description().manufacturerName, "Korvane");
    EXPECT_TRUE (description().isInstrument);
    EXPECT_TRUE (description().category.contains ("Instrument"));
    EXPECT_EQ (description().numInputChannels, 0);
    EXPECT_EQ (description().numOutputChannels, 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_NE (findParameter ("Layer Balance"), nullptr);

    // What a host shows: units and a sensible precision, and typed texts read back.
    struct Shown
    {
        const char* name;
        const char* text;
    };

    // No parameter has been moved yet, so these are the texts of the starting values.
    for (const auto& [name, text] : { Shown { "Master Gain", "-3.0 dB" }, Shown { "Filter Cutoff", "20000 Hz" },
                                      Shown { "Release", "400 ms" }, Shown { "Delay Feedback", "30 %" } })
    {
        SCOPED_TRACE (name);
        auto* parameter = findParameter (name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getCurrentValueAsText(), text);
        // Goes from text to normalised value and back, so "400 ms" must come out as "400 ms"
        // again.
        EXPECT_EQ (parameter->getText (parameter->getValueForText (text), 128), text);
    }
}

TEST_F (VelotoneVst3HostTest, PlaysTheFactoryFluteAndRoundTripsItsState)
{
    const auto peak = playNote (69);
    EXPECT_GT (peak, 1.0e-2f);
    EXPECT_LT (peak, 4.0f);

    auto* gain = findParameter ("Master Gain");
    ASSERT_NE (gain, nullptr);
    const auto original = gain->getValue();
    gain->setValueNotifyingHost (0.2f);

    const auto saved = saveState();
    gain->setValueNotifyingHost (original);
    restoreState (saved);
    EXPECT_NEAR (gain->getValue(), 0.2f, 1.0e-4f);

    restoreJunk();
    EXPECT_NEAR (gain->getValue(), 0.2f, 1.0e-4f);
    EXPECT_GT (playNote (69), 1.0e-3f);
}

} // namespace
