#include "OscillatorTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dunmoor_osc_test
{
namespace
{

/** One voice's oscillator stage twice, each on its own scratch memory: `reference` renders
    with process(), `batched` through the lanes. */
struct VoicePair
{
    VoicePair (Rig& rig, float pitch, int waveform2)
    {
        for (auto* stage : { &reference, &batched })
        {
            auto& memory = stage == &reference ? referenceScratch : batchedScratch;
            *stage = std::make_unique<Osc> (rig.state(), &rig.xmodUnit, rig.macros, tables());
            (*stage)->setSampleRate (48000.0f);
            (*stage)->setBlocks (memory.oscillatorBlocks());
            (*stage)->setReferenceFrequency (440.0f);

            for (int i = 0; i < 16; ++i)
                (*stage)->processQueuedParameters (32);

            (*stage)->setRandomSeed (static_cast<juce::int64> (pitch * 100.0f));
            (*stage)->resetOscillators();
            // The glide of one sample makes the first block unsteady, so both paths are met.
            setPitch (**stage, pitch);
            (*stage)->getOscillator (Osc::osc2).waveform = waveform2;
        }
    }

    Scratch referenceScratch, batchedScratch;
    std::unique_ptr<Osc> reference, batched;
};

} // namespace

// Several lane counts, pitches from deep bass to the top (many wraps and PolyBLEP corrections
// per block), block lengths that do not fill the lanes, and a voice whose pulse oscillator
// keeps it out of the lanes: every mix, oscillator block and phase must be process()'s.
TEST (OscillatorLanes, MatchProcessBitForBit)
{
    struct Case { int voices; int numSamples; bool onePulse; };
    const Case cases[] = { { 1, 32, false }, { 3, 29, false }, { 4, 64, false }, { 7, 8, true }, { 16, 32, true } };
    Rig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.voices << " voices, " << c.numSamples << " samples");
        std::vector<std::unique_ptr<VoicePair>> voices;

        for (int v = 0; v < c.voices; ++v)
            voices.push_back (std::make_unique<VoicePair> (rig, 24.0f + 7.3f * static_cast<float> (v),
                                                           c.onePulse && v == 1 ? Osc::pulse : Osc::saw));

        auto lanes = std::make_unique<Dunmoor::DSP::SawOscillatorLanes>();
        int lanesUsed = 0;

        for (int block = 0; block < 50; ++block)
        {
            lanes->begin (c.numSamples);
            std::vector<int> laneOf;

            for (auto& voice : voices)
            {
                voice->reference->process (c.numSamples);
                laneOf.push_back (voice->batched->planLane (c.numSamples, *lanes));
            }

            lanes->run();
            lanesUsed += lanes->getNumLanes();

            for (size_t v = 0; v < voices.size(); ++v)
            {
                auto& voice = *voices[v];

                if (laneOf[v] >= 0)
                    voice.batched->finishLane (*lanes, laneOf[v]);

                for (int blockIndex : { 2, 3, 4, 5 })   // mix, oscillator 1, oscillator 2, sub
                    ASSERT_EQ (0, std::memcmp (voice.referenceScratch[blockIndex], voice.batchedScratch[blockIndex],
                                               sizeof (float) * static_cast<size_t> (c.numSamples)))
                        << "block " << block << ", voice " << v << ", scratch block " << blockIndex;

                for (int i = 0; i < 3; ++i)
                    ASSERT_EQ (voice.reference->getOscillator (i).phase, voice.batched->getOscillator (i).phase);
            }
        }

        // Every steady saw voice went through the lanes after the first block.
        EXPECT_EQ (lanesUsed, 49 * (c.voices - (c.onePulse ? 1 : 0)));
    }
}

} // namespace dunmoor_osc_test
