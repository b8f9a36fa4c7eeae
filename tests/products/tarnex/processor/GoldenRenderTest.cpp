// Reference renders: the factory patches, the heaviest sound and each effect played through the
// whole processor, compared with renders stored from an earlier build. A case marked bit-exact
// must reproduce every sample bit for bit; a case marked below -90 dB runs through a faster form
// of a function and may differ, by less than -90 dB of the signal.
//
// To store new references (only after a change meant to alter the sound):
//     KORVANE_WRITE_GOLDEN_RENDERS=1 tarnex_golden_render_tests

#include "products/tarnex/WorstCase.h"
#include "support/ReferenceRenders.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
namespace ID = Tarnex::ParameterIDs;
namespace ReferenceRenders = korvane::test::ReferenceRenders;
using ReferenceRenders::Tolerance;

constexpr double renderSeconds = 0.45;
constexpr int noteStartFrame = 1100;   // the patch's settings have all arrived by then
constexpr double releaseSeconds = 0.25;
constexpr int hostBlockSize = 512;

enum class SubBlock { eight = 0, sixteen = 1, thirtyTwo = 2, sixtyFour = 3 };   // "subBlockProcessingSize"

struct Case
{
    const char* name;
    juce::File patch;
    std::vector<std::pair<juce::String, float>> settings;
    SubBlock subBlock = SubBlock::thirtyTwo;
    Tolerance tolerance = Tolerance::bitExact;
    std::function<void (Tarnex::TarnexAudioProcessor&)> prepare = {};
};

juce::File factoryPatch (const char* fileName)
{
    return juce::File (TARNEX_FACTORY_SOURCE).getChildFile (fileName);
}

/** The first factory Init, kept here so that the cases about the engine and the effects stay
    put when the factory set is revised. */
juce::File basePatch()
{
    return juce::File (TARNEX_GOLDEN_BASE_PATCH);
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table {
        { "factory Init", factoryPatch ("Init.xml"), {} },
        { "factory Init, 8-sample sub-blocks", factoryPatch ("Init.xml"), {}, SubBlock::eight },
        { "factory Hollow Lead", factoryPatch ("Hollow Lead.xml"), {} },
        { "factory Round Bass", factoryPatch ("Round Bass.xml"), {} },
        { "factory Slow Strings", factoryPatch ("Slow Strings.xml"), {} },
        { "worst case: six voices, all modulation, 8-sample sub-blocks, all effects", basePatch(), {}, SubBlock::eight,
          Tolerance::bitExact, [] (Tarnex::TarnexAudioProcessor& p) { tarnex::test::setWorstCase (p.getValueTreeState()); } },
        { "distortion driven, tone half open", basePatch(),
          { { ID::DistState, 1.0f }, { ID::DistGain, 0.6f }, { ID::DistortionTone, 0.5f } } },
        { "delay alone, ping-pong", basePatch(),
          { { ID::DistState, 0.0f }, { ID::DelayAmount, 0.5f }, { ID::DelayFeedback, 0.6f }, { ID::DelayPPMode, 1.0f } } },
        { "reverb alone", basePatch(),
          { { ID::DistState, 0.0f }, { ID::ReverbMix, 0.5f }, { ID::ReverbDecay, 0.7f } } },
        { "output amp alone, every effect off", basePatch(),
          { { ID::DistState, 0.0f }, { ID::DelayState, 0.0f }, { ID::ReverbState, 0.0f }, { ID::OutputAmp, 0.9f } } },
    };
    return table;
}

juce::File referenceFile()
{
    return juce::File (TARNEX_GOLDEN_RENDERS);
}

void setPlain (Tarnex::TarnexAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Six notes, not on block or sub-block edges, held and released together; interleaved stereo. */
std::vector<float> render (const Case& c, double sampleRate)
{
    const korvane::test::ScopedDataRoot dataRoot;
    Tarnex::TarnexAudioProcessor processor;
    processor.getUserState()->setProperty ("subBlockProcessingSize", static_cast<int> (c.subBlock), nullptr);
    processor.getPatchManager().loadPatchFile (c.patch.getFullPathName());

    for (const auto& [id, value] : c.settings)
        setPlain (processor, id, value);

    if (c.prepare)
        c.prepare (processor);

    processor.setRateAndBufferSizeDetails (sampleRate, hostBlockSize);
    processor.prepareToPlay (sampleRate, hostBlockSize);

    const auto frames = static_cast<int> (renderSeconds * sampleRate);
    const auto releaseFrame = noteStartFrame + static_cast<int> (releaseSeconds * sampleRate);
    std::vector<std::pair<int, juce::MidiMessage>> events;

    for (int k = 0; k < 6; ++k)
    {
        const int note = 41 + 5 * k;
        events.push_back ({ noteStartFrame + 7 * k, juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (80 + 8 * k)) });
        events.push_back ({ releaseFrame + 3 * k, juce::MidiMessage::noteOff (1, note) });
    }

    std::vector<float> samples;
    samples.reserve (static_cast<size_t> (frames) * 2);
    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    juce::MidiBuffer midi;

    for (int position = 0; position < frames; position += hostBlockSize)
    {
        const int n = std::min (hostBlockSize, frames - position);
        buffer.setSize (2, n, false, false, true);
        midi.clear();

        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, when - position);

        processor.processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < 2; ++channel)
                samples.push_back (buffer.getSample (channel, i));
    }

    return samples;
}

TEST (TarnexGoldenRender, EveryCaseSoundsAsItsReference)
{
    std::vector<ReferenceRenders::Case> table;

    for (const auto& c : cases())
        table.push_back ({ c.name, c.tolerance, [&c] (double rate) { return render (c, rate); } });

    ReferenceRenders::expectEveryCaseMatches (referenceFile(), table, { 44100.0, 48000.0 });
}

TEST (TarnexGoldenRender, RendersRepeat)
{
    // The comparison above means something only if a render depends on nothing but its case.
    const auto& c = cases()[5];   // the worst case: noise and every modulator
    const auto first = render (c, 48000.0);
    const auto second = render (c, 48000.0);
    ASSERT_EQ (first.size(), second.size());
    EXPECT_EQ (ReferenceRenders::hashOf (first.data(), first.size()), ReferenceRenders::hashOf (second.data(), second.size()));
}

} // namespace
