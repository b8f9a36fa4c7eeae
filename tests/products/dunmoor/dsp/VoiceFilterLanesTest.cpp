/*
 * Proves that filtering many voices side by side in lanes gives the same bits as filtering each
 * voice alone. Each voice owns two identical sets of sections; one goes through a scalar loop, the
 * other lends its coefficients and states to the lanes. Every run follows a fixed order: begin,
 * plan each voice, run the lanes, fetch the outputs and store the states back, then compare. The
 * sections carry their states into the next run, so a difference in one run would also spread to
 * later ones.
 */
#include "dunmoor/dsp/Filter_12.h"
#include "dunmoor/dsp/Filter_24.h"
#include "dunmoor/dsp/Saturation.h"
#include "dunmoor/dsp/VoiceFilterLanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace DSP = Dunmoor::DSP;

namespace
{

/** One voice's filter twice: `reference` runs the filter stage's scalar loop, `batched` runs
    in the lanes. Both start identical. */
struct VoiceFilters
{
    // Pointers to the common base let one loop handle both slopes: a single 12 dB section, or the
    // 24 dB pair with its opposite spreads.
    std::vector<std::unique_ptr<DSP::VoiceFilterSection>> reference, batched;

    VoiceFilters (int sections, float cutoff, float resonance)
    {
        for (auto* set : { &reference, &batched })
        {
            if (sections == 1)
                set->push_back (std::make_unique<DSP::Filter_12::Pole>());
            else
            {
                set->push_back (std::make_unique<DSP::Filter_24::Pole> (-0.54f));
                set->push_back (std::make_unique<DSP::Filter_24::Pole> (0.54f));
            }

            for (auto& s : *set)
            {
                s->setSampleRate (48000.0f);
                s->setCutoff (cutoff);
                s->setResonance (resonance);
                s->snapToTarget();
                // A glide across the runs, so that the coefficients change every sub-block.
                s->setCutoff (1.0f - cutoff);
            }
        }
    }

    void renderReference (float* audio, int numSamples)
    {
        for (int start = 0; start < numSamples; start += DSP::VoiceFilterLanes::subBlockSize)
        {
            const int n = std::min (DSP::VoiceFilterLanes::subBlockSize, numSamples - start);

            // Once per sub-block, before its samples: the coefficients are constant within a
            // sub-block. The last one may be shorter, and n then moves the glides by that smaller
            // count.
            for (auto& s : reference)
                s->updateCoefficients (n);

            for (int i = start; i < start + n; ++i)
            {
                float x = audio[i];

                for (auto& s : reference)
                    x = s->filterSectionSample (x);

                // Saturation comes once, after the last section, and not between the two sections
                // of the 24 dB path.
                audio[i] = DSP::saturate (x);
            }

            // Flushing once per sub-block is part of the result. At another interval a decaying
            // state would become 0 at a different sample and the bits would differ.
            for (auto& s : reference)
                s->flushTinyStates();
        }
    }

    void plan (DSP::VoiceFilterLanes& lanes, const float* audio, int numSamples)
    {
        const int lane = lanes.addLane();
        // A fatal assertion needs a void function and leaves just this one, before a negative lane
        // number can be used.
        ASSERT_GE (lane, 0);
        lanes.setInput (lane, audio);

        for (int b = 0; b * DSP::VoiceFilterLanes::subBlockSize < numSamples; ++b)
        {
            const int n = std::min (DSP::VoiceFilterLanes::subBlockSize, numSamples - b * DSP::VoiceFilterLanes::subBlockSize);

            for (size_t s = 0; s < batched.size(); ++s)
            {
                // Coefficients for the whole run are worked out in advance, one set per sub-block
                // and section, with the same lengths as in renderReference. The filter states are
                // not needed for this and are loaded once, at the end.
                batched[s]->updateCoefficients (n);
                lanes.setCoefficients (lane, b, static_cast<int> (s), *batched[s]);
            }
        }

        for (size_t s = 0; s < batched.size(); ++s)
            lanes.loadState (lane, static_cast<int> (s), *batched[s]);
    }
};

} // namespace

// Every lane count (full and partly filled registers), both slopes, run lengths that end
// inside a sub-block; loud input (saturation), then silence that decays into the flush of
// tiny states. Output and states must be the scalar ones to the bit.
TEST (VoiceFilterLanes, MatchesTheScalarFilterBitForBit)
{
    struct Case { int sections; int lanes; int numSamples; };
    const Case cases[] = { { 1, 1, 32 }, { 1, 3, 29 }, { 1, 4, 8 }, { 1, 5, 64 }, { 1, 16, 32 },
                           { 2, 1, 7 }, { 2, 6, 32 }, { 2, 8, 61 }, { 2, 16, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sections << " section(s), " << c.lanes << " lanes, " << c.numSamples << " samples");

        // The seed differs for each case and is fixed, so a failure can be repeated.
        std::mt19937 random (static_cast<unsigned> (c.lanes * 31 + c.sections));
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        std::vector<VoiceFilters> voices;

        for (int v = 0; v < c.lanes; ++v)
            voices.emplace_back (c.sections, unit (random), unit (random));

        auto lanes = std::make_unique<DSP::VoiceFilterLanes>();
        std::vector<float> input (static_cast<size_t> (c.numSamples)), expected, actual (input.size());

        // With 32 samples a run this makes 4 loud runs and 625 silent ones. Counts that do not
        // divide 20000 fall slightly short of it.
        const int runs = 4 + 20000 / c.numSamples;   // then 20000 samples of silence

        for (int run = 0; run < runs; ++run)
        {
            lanes->begin (c.numSamples, c.sections);
            std::vector<std::vector<float>> expectedPerVoice;

            for (auto& voice : voices)
            {
                for (auto& x : input)
                    x = run < 4 ? 8.0f * (unit (random) - 0.5f) : 0.0f;

                // The one input buffer is refilled for the next voice before the lanes run, so the
                // comparison also fails if a lane reads its input late. Planning comes in voice
                // order because lane v is later matched with voice v.
                voice.plan (*lanes, input.data(), c.numSamples);
                expected = input;
                voice.renderReference (expected.data(), c.numSamples);
                expectedPerVoice.push_back (expected);
            }

            lanes->run();

            for (int v = 0; v < c.lanes; ++v)
            {
                auto& voice = voices[static_cast<size_t> (v)];
                lanes->getOutput (v, actual.data());

                // Until this call the new states exist in the lanes only. It must precede the
                // comparison below and the next plan, which loads them again.
                for (size_t s = 0; s < voice.batched.size(); ++s)
                    lanes->storeState (v, static_cast<int> (s), *voice.batched[s]);

                // Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as
                // different.
                ASSERT_EQ (0, std::memcmp (actual.data(), expectedPerVoice[static_cast<size_t> (v)].data(), sizeof (float) * actual.size()))
                    << "run " << run << ", lane " << v;

                for (size_t s = 0; s < voice.batched.size(); ++s)
                    for (int p = 0; p < DSP::VoiceFilterLanes::numOnePoles; ++p)
                    {
                        const auto& a = voice.batched[s]->getOnePole (p);
                        const auto& b = voice.reference[s]->getOnePole (p);
                        ASSERT_EQ (0, std::memcmp (&a, &b, sizeof (a))) << "run " << run << ", lane " << v << ", one-pole " << p;
                    }
            }
        }

        // The silence must have reached the flush of tiny states somewhere: a decaying state
        // only becomes exactly 0 through it.
        int flushed = 0;

        // Counting the reference is enough, since the batched states have just been shown to be
        // identical.
        for (auto& voice : voices)
            for (auto& s : voice.reference)
                for (int p = 0; p < DSP::VoiceFilterLanes::numOnePoles; ++p)
                    flushed += s->getOnePole (p).state == 0.0f ? 1 : 0;

        EXPECT_GT (flushed, 0);
    }
}
