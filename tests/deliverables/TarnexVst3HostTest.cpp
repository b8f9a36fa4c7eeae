/*
 * Checks the built Tarnex bundle from the host's side: the description and parameter count it
 * reports, a chord with a state round trip, and parameter texts that depend on another parameter.
 * The base fixture creates the instance, and parameters are then looked up by the name a host
 * sees.
 */
#include "deliverables/HostedInstrument.h"
#include "support/ScopedDataRoot.h"

namespace
{

/** The built Tarnex bundle, loaded as a host loads it. */
class TarnexVst3HostTest : public korvane::test::HostedInstrument
{
protected:
    void SetUp() override { load (TARNEX_VST3_BUNDLE); }

    /** A short chord from the second block on. */
    float playChord() { return play ({ 48, 52, 55 }, 1, 40, 60); }

    // Built before SetUp and destroyed after TearDown, so it is there for the whole life of the
    // instance.
    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (TarnexVst3HostTest, DescribesItselfWithItsParameters)
{
    const auto& info = description();
    EXPECT_EQ (info.name, "Tarnex");
    EXPECT_EQ (info.manufacturerName, "Korvane");
    EXPECT_TRUE (info.isInstrument);
    EXPECT_TRUE (info.category.contains ("Instrument"));
    EXPECT_TRUE (info.category.contains ("Synth"));
    EXPECT_EQ (info.numInputChannels, 0);
    EXPECT_EQ (info.numOutputChannels, 2);

    // The VST3 wrapper adds its bypass switch and the MIDI controllers it maps to parameters.
    int own = 0;
    for (auto* parameter : instance->getParameters())
        if (parameter != instance->getBypassParameter() && ! parameter->getName (100).startsWith ("MIDI CC "))
            ++own;

    EXPECT_EQ (own, 628);
}

TEST_F (TarnexVst3HostTest, PlaysAndRestoresItsState)
{
    const auto peak = playChord();
    EXPECT_GT (peak, 1.0e-3f);
    EXPECT_LT (peak, 8.0f);

    auto* parameter = findParameter ("VCF Cutoff");
    ASSERT_NE (parameter, nullptr);

    const auto original = parameter->getValue();
    // A change the chord still sounds through: the filter stays well open.
    const auto changed = original > 0.5f ? original - 0.2f : original + 0.2f;
    parameter->setValueNotifyingHost (changed);

    const auto saved = saveState();
    ASSERT_GT (saved.getSize(), 8u);

    // Puts the old value back first, so only the restore can bring the changed one.
    parameter->setValueNotifyingHost (original);
    restoreState (saved);
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-3f);

    restoreJunk();
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-3f);
    EXPECT_GT (playChord(), 1.0e-3f);
}

TEST_F (TarnexVst3HostTest, TheHostReadsTheNoteOrderWordsOfTheSequencerMode)
{
    auto* mode = findParameter ("Sequencer/Arpeggator Mode");
    auto* order = findParameter ("Sequencer Note Order");
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (order, nullptr);

    struct Case { float mode; const char* words[4]; };
    const Case cases[] = { { 1.0f, { "Up", "Down", "Up/Down", "Random" } },
                           { 0.0f, { "Forwards", "Backwards", "Forwards/Backwards", "Random" } } };

    // Whichever mode the plugin starts in, one of the two passes has to switch it, so the words
    // cannot be fixed at load.
    for (const auto& c : cases)
    {
        mode->setValueNotifyingHost (c.mode);

        // The four choices sit at the normalised values 0, 1/3, 2/3 and 1. Only the text is asked
        // for; the order parameter itself is not moved.
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ (order->getText (static_cast<float> (v) / 3.0f, 100), juce::String (c.words[v])) << c.mode << " " << v;
    }
}

} // namespace
