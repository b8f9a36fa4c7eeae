/*
 * Pushes a seeded test signal through the distortion, reverb and delay stages and compares a hash
 * of the output bits with a stored constant. A fresh stage is built for every render, given its
 * parameters and moved to 48 kHz; then program() supplies the input and render() overwrites it in
 * place. Parameter moves happen in a callback before each 256-sample host block, so their effect
 * depends on the block index. The parameters belong to the fixture and outlast a stage, which
 * matters where one test runs several cases.
 */
#include "products/tarnex/effects/EffectsFixture.h"
#include "support/SampleBitsHash.h"

#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

using korvane::test::sampleBitsHash;

/** A decaying two-tone burst with noise on top, then silence long enough for tails; the
    channels differ so that a swapped or shared state shows. */
juce::AudioBuffer<float> program (int channels, int length)
{
    juce::AudioBuffer<float> buffer (channels, length);
    // The fixed seed repeats the same noise on each run. One generator serves the channels in
    // turn, so their noise differs, and swapping the two loops would change the input behind the
    // stored hashes.
    juce::Random random (17);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const float t = static_cast<float> (i) / 48000.0f;
            // The burst stops abruptly at half the length: with 9600 samples the envelope is still
            // about 0.67 at sample 4799 and 0 at 4800.
            const float envelope = i < length / 2 ? std::exp (-4.0f * t) : 0.0f;
            const float tone = std::sin (6.2831853f * (220.0f + 110.0f * ch) * t) + 0.4f * std::sin (6.2831853f * 3150.0f * t);
            buffer.setSample (ch, i, envelope * (0.6f * tone + 0.1f * (2.0f * random.nextFloat() - 1.0f)));
        }

    return buffer;
}

/** Host blocks of 256 cut into uneven sub-blocks, with parameter moves between host blocks. */
template <typename Stage, typename Automate>
void render (tarnex::test::EffectsFixture& fixture, Stage& stage, juce::AudioBuffer<float>& buffer, Automate&& automate)
{
    // Flushing denormals affects the last bits of decaying tails, so the hashes hold only with
    // this in place.
    juce::ScopedNoDenormals noDenormals;
    // The sizes add up to 256, so a full host block uses each once. A shorter last block is cut by
    // the jmin below: 9600 samples leave 128 at the end, split into 8, 8, 32, 17 and 63.
    constexpr int subBlocks[] = { 8, 8, 32, 17, 64, 127 };

    for (int start = 0, index = 0; start < buffer.getNumSamples(); start += 256, ++index)
    {
        automate (fixture, index);
        const int end = juce::jmin (start + 256, buffer.getNumSamples());

        for (int s = start, k = 0; s < end; ++k)
        {
            const int n = juce::jmin (subBlocks[k % 6], end - s);
            stage.process (s, n, buffer);
            s += n;
        }
    }
}

struct EffectRender : tarnex::test::EffectsFixture, testing::Test
{
};

// The effects' output, sample for sample, as it sounds today (the engine's reference renders
// cover only the default factor): a faster rendering that changes one bit of one sample fails
// here. After a deliberate change of sound, store the new hashes that the failure prints.
TEST_F (EffectRender, TheDistortionRendersBitForBitAtEveryFactor)
{
    struct Case
    {
        const char* name;
        int factor;
        int channels;
        std::uint64_t expected;
    };

    const Case cases[] = {
        { "4x stereo", 4, 2, 0xcbc28df121b63f40ull },
        { "8x stereo", 8, 2, 0xac80a79833a79f4full },
        { "16x stereo", 16, 2, 0x4cf0ac287c7ddc2eull },
        { "4x mono", 4, 1, 0xfd6c511759cbd717ull },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KV_DistortionStage distortion { processor.state, 44100.0f, xmodUnit };
        // The automation leaves the gain at 0.2 and the tone at 0.7, so these calls also restore
        // the starting values for the next case.
        set (ID::DistState, 1.0f);
        set (ID::DistGain, 0.6f);
        set (ID::DistortionTone, 0.2f);
        distortion.setOversamplingFactor (c.factor);
        distortion.prepareToPlay (48000.0);

        auto buffer = program (c.channels, 9600);
        // The moves fall at samples 768, 1792 and 3072, all inside the burst, which ends at 4800.
        render (*this, distortion, buffer, [] (tarnex::test::EffectsFixture& f, int index)
        {
            // The gain ramps across sub-blocks, the emphasis glides, the tone crosses its knee.
            if (index == 3)
                f.set (ID::DistGain, 1.0f);

            if (index == 7)
                f.set (ID::DistortionTone, 0.7f);

            if (index == 12)
                f.set (ID::DistGain, 0.2f);
        });

        // A hash stored from a silent render would match just as well; this check rules that out.
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.01f);
        EXPECT_EQ (sampleBitsHash (buffer), c.expected) << "0x" << std::hex << sampleBitsHash (buffer) << "ull";
    }
}

TEST_F (EffectRender, TheReverbRendersBitForBit)
{
    struct Case
    {
        const char* name;
        float size, decay, damping;
        std::uint64_t expected;
    };

    const Case cases[] = {
        { "large, long, dark", 1.0f, 0.9f, -0.6f, 0x62374f3bae4aba82ull },
        { "small, short, thin", 0.1f, 0.3f, 0.5f, 0xa485f7849551197cull },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KV_ReverbStage reverb { processor.state, 44100.0f, xmodUnit };
        set (ID::ReverbState, 1.0f);
        set (ID::ReverbSize, c.size);
        set (ID::ReverbDecay, c.decay);
        set (ID::ReverbDamping, c.damping);
        set (ID::ReverbPredelay, 0.02f);
        set (ID::ReverbMix, 0.5f);
        reverb.setSampleRate (48000.0f);

        auto buffer = program (2, 9600);
        render (*this, reverb, buffer, [] (tarnex::test::EffectsFixture& f, int index)
        {
            // Block 9 starts at sample 2304, while the burst still sounds.
            if (index == 9)
                f.set (ID::ReverbMix, 0.8f);
        });

        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.01f);
        EXPECT_EQ (sampleBitsHash (buffer), c.expected) << "0x" << std::hex << sampleBitsHash (buffer) << "ull";
    }
}

TEST_F (EffectRender, TheDelayRendersBitForBit)
{
    KV_DelayStage delay { processor.state, 44100.0f, delayUnit };
    set (ID::DelayState, 1.0f);
    set (ID::DelayAmount, 0.6f);
    set (ID::DelayFeedback, 0.7f);
    set (ID::DelayTimeL, 0.05f);
    set (ID::DelayTimeR, 0.08f);
    // The stage gets a bare pointer; the memory is the fixture's and so outlives this local stage.
    delay.setScratchBuffer (scratch.data());
    delay.setSampleRate (48000.0f);

    auto buffer = program (2, 24000);
    render (*this, delay, buffer, [] (tarnex::test::EffectsFixture& f, int index)
    {
        // The left time moves by only 0.0005 and the right one by 0.12, so that small and large
        // changes are both rendered.
        if (index == 10)
            f.set (ID::DelayTimeL, 0.0505f);   // a glide

        if (index == 20)
            f.set (ID::DelayTimeR, 0.2f);      // a crossfade

        if (index == 30)
            f.set (ID::DelayPPMode, 1.0f);

        // Block 60 starts at sample 15360, after the burst has ended at 12000, so the amount drops
        // while only the repeats are left.
        if (index == 60)
            f.set (ID::DelayAmount, 0.0f);
    });

    EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.01f);
    EXPECT_EQ (sampleBitsHash (buffer), 0x21e74e19e0dc41baull) << "0x" << std::hex << sampleBitsHash (buffer) << "ull";
}

} // namespace
