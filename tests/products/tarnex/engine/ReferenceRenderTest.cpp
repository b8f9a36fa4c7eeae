#include "products/tarnex/engine/EngineFixture.h"
#include "support/SampleBitsHash.h"

#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace
{

using korvane::test::sampleBitsHash;

/** A phrase through the whole engine in host blocks of 256: a chord, a stolen voice, a filter
    sweep and a depth change from the host between blocks, the pitch wheel, releases into the
    tails. The notes' times do not fall on block or sub-block edges. */
juce::AudioBuffer<float> renderPhrase (tarnex::test::EngineFixture& engine, int subBlock, int length)
{
    namespace ID = Tarnex::ParameterIDs;
    juce::ScopedNoDenormals noDenormals;
    juce::MidiBuffer phrase;

    for (int k = 0; k < 6; ++k)
        phrase.addEvent (juce::MidiMessage::noteOn (1, 38 + 5 * k, static_cast<juce::uint8> (70 + 9 * k)), 3 + 37 * k);

    phrase.addEvent (juce::MidiMessage::noteOn (1, 91, static_cast<juce::uint8> (100)), length / 5 + 11);
    phrase.addEvent (juce::MidiMessage::pitchWheel (1, 12000), length / 4 + 5);

    for (const int note : { 38, 48, 58, 91 })
        phrase.addEvent (juce::MidiMessage::noteOff (1, note), length / 2 + 13);

    for (const int note : { 43, 53, 63 })
        phrase.addEvent (juce::MidiMessage::noteOff (1, note), 3 * length / 4 + 1);

    constexpr int hostBlock = 256;
    juce::AudioBuffer<float> buffer (2, length);

    for (int start = 0, index = 0; start < length; start += hostBlock, ++index)
    {
        if (index % 8 == 4)
            engine.set (ID::VCFFreq, 300.0f + 150.0f * static_cast<float> (index));

        if (index == 20)
            for (auto* p : engine.processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    if (ranged->getParameterID().endsWith (ID::LfoDepth))
                        ranged->setValueNotifyingHost (0.7f);

        engine.processHostBlock (buffer, phrase, start, std::min (hostBlock, length - start), subBlock);
    }

    return buffer;
}

// The engine's output, sample for sample, as it sounds today: a change that alters one bit of
// one sample of these renders changes the sound. After a deliberate change of sound, print the
// new hashes (the failure message shows them) and store them here.
TEST (ReferenceRender, ThePhraseRendersBitForBitAsItDid)
{
    struct Case
    {
        const char* name;
        float rate;
        int subBlock;
        bool worstCase;
        std::uint64_t expected;
    };

    const Case cases[] = {
        { "worst case, 8-sample sub-blocks, 48 kHz", 48000.0f, 8, true, 0x4b113a1fa975b3d7ull },
        { "worst case, 64-sample sub-blocks, 44.1 kHz", 44100.0f, 64, true, 0xfadb6a71b7b9aa34ull },
        { "saw and pulse, otherwise defaults, 32-sample sub-blocks, 48 kHz", 48000.0f, 32, false, 0x58949ea61271f965ull },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tarnex::test::EngineFixture engine (c.rate);

        namespace ID = Tarnex::ParameterIDs;

        if (c.worstCase)
            engine.setWorstCase();
        else
            for (const auto& id : { ID::SawAmp, ID::PulseAmp, ID::VCAGain })
                engine.set (id, 0.8f);

        const auto rendered = renderPhrase (engine, c.subBlock, static_cast<int> (c.rate * 0.4f));
        EXPECT_GT (rendered.getMagnitude (0, rendered.getNumSamples()), 0.01f);
        EXPECT_EQ (sampleBitsHash (rendered), c.expected) << "0x" << std::hex << sampleBitsHash (rendered) << "ull";
    }
}

// Two engines render the same phrase identically, so the hashes above depend on nothing but the code.
TEST (ReferenceRender, TwoEnginesRenderThePhraseIdentically)
{
    tarnex::test::EngineFixture first, second;
    first.setWorstCase();
    second.setWorstCase();
    const auto a = renderPhrase (first, 8, 9600);
    const auto b = renderPhrase (second, 8, 9600);

    for (int ch = 0; ch < 2; ++ch)
        ASSERT_EQ (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * 9600), 0) << ch;
}

} // namespace
