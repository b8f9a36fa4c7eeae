// Reference renders: a table of patches played through the whole processor with fixed random
// seeds, compared with renders stored from an earlier build. A change that keeps the maths in
// the same order must reproduce every sample bit for bit; a change that moves evaluation to a
// coarser rate may differ, but by less than -90 dB of the signal.
//
// The reference file keeps, per case and rate, a hash of every window of the render and every
// strideth frame in full, so a failure says where the renders part and by how much.
// To store new references (only after a change meant to alter the sound):
//     KORVANE_WRITE_GOLDEN_RENDERS=1 dunmoor_golden_render_tests

#include "ProcessorFixture.h"

#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/sequencer/SequencerStateTree.h"
#include "support/ReferenceRenders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace dunmoor_test;

namespace
{
namespace Ids = Dunmoor::ParameterIds;

constexpr double renderSeconds = 0.4;
constexpr juce::int64 noteStartFrame = 1024;   // the patch's settings have all arrived by then
constexpr double releaseSeconds = 0.24;
constexpr int hostBlockSize = 512;
constexpr juce::int64 randomSeed = 20241;

namespace ReferenceRenders = korvane::test::ReferenceRenders;
using ReferenceRenders::Tolerance;   // belowNinetyDb: evaluation moved to a coarser rate
using ReferenceRenders::hashOf;

enum class Notes
{
    chord,           // three notes held, released together
    single           // one note held, then released
};

struct Case
{
    const char* name;
    const char* patchFile;   // from the factory folder; nullptr: the processor's defaults
    std::vector<std::pair<const char*, float>> settings;
    Notes notes = Notes::chord;
    Tolerance tolerance = Tolerance::bitExact;
    std::function<void (DunmoorAudioProcessor&)> prepare = {};
};

/** A short bass line on the sequencer's note lane (-1 rests). */
void writePattern (DunmoorAudioProcessor& processor)
{
    using Tree = Dunmoor::SequencerStateTree;
    constexpr int notes[] = { 33, 45, -1, 40, 33, 36, 45, -1 };
    auto& state = processor.getSynthesiser().getSequencerStage().getState();
    for (int step = 0; step < Tree::numSteps; ++step)
        state.setProperty (Tree::stepKey (Tree::Lane::note, step), notes[step % 8], nullptr);
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table {
        { "factory Init", "Init.xml", {} },
        { "factory Spider Bytes", "Spider Bytes.xml", {} },
        { "worst case: sixteen voices in unison, resonance 0.9", "Init.xml",
          { { Ids::KeyboardMode, 2.0f }, { Ids::Polyphony, 16.0f }, { Ids::UnisonDetune, 0.6f },
            { Ids::FilterResonance, 0.9f }, { Ids::FilterFrequency, 0.6f }, { Ids::SubLevel, 0.6f } },
          Notes::single },
        { "saw on every oscillator", "Init.xml",
          { { Ids::Osc1Waveform, 0.0f }, { Ids::Osc2Waveform, 0.0f }, { Ids::SubWaveform, 0.0f },
            { Ids::SubLevel, 0.7f }, { Ids::OscsMixerLevel, 0.5f } } },
        { "sine on every oscillator", "Init.xml",
          { { Ids::Osc1Waveform, 1.0f }, { Ids::Osc2Waveform, 1.0f }, { Ids::SubWaveform, 1.0f },
            { Ids::SubLevel, 0.7f }, { Ids::OscsMixerLevel, 0.5f } } },
        { "square on every oscillator, pulse-width modulation and sync", "Init.xml",
          { { Ids::Osc1Waveform, 2.0f }, { Ids::Osc2Waveform, 2.0f }, { Ids::SubWaveform, 2.0f },
            { Ids::SubLevel, 0.7f }, { Ids::OscsMixerLevel, 0.5f }, { Ids::Osc2Sync, 1.0f },
            { Ids::Osc1ModPwAmount, 0.7f }, { Ids::Osc1ModPwSource, 1.0f }, { Ids::Osc2ModLfo, 0.3f } } },
        { "noise and sub FM", "Init.xml",
          { { Ids::NoiseLevel, 0.6f }, { Ids::SubFm, 0.5f }, { Ids::SubLevel, 0.5f } } },
        { "12 dB slope, resonant", "Init.xml",
          { { Ids::FilterSlope, 0.0f }, { Ids::FilterFrequency, 0.45f }, { Ids::FilterResonance, 0.7f },
            { Ids::FilterEnv, 0.8f }, { Ids::FilterLfo, 0.7f } } },
        { "24 dB slope, resonant", "Init.xml",
          { { Ids::FilterSlope, 1.0f }, { Ids::FilterFrequency, 0.45f }, { Ids::FilterResonance, 0.7f },
            { Ids::FilterEnv, 0.8f }, { Ids::FilterLfo, 0.7f } } },
        { "high-pass filter alone", "Init.xml",
          { { Ids::HpfState, 1.0f }, { Ids::HpfFrequency, 0.5f }, { Ids::HpfResonance, 0.6f } } },
        { "distortion alone", "Init.xml",
          { { Ids::DistortionState, 1.0f }, { Ids::DistortionDrive, 0.7f }, { Ids::DistortionType, 1.0f },
            { Ids::DistortionMix, 0.8f } } },
        { "chorus alone", "Init.xml",
          { { Ids::ChorusState, 1.0f }, { Ids::ChorusMix, 0.6f }, { Ids::ChorusMode, 2.0f } } },
        { "delay alone", "Init.xml",
          { { Ids::DelayState, 1.0f }, { Ids::DelayFeedback, 0.6f }, { Ids::DelayAmount, 0.6f } } },
        { "reverb alone", "Init.xml",
          { { Ids::ReverbState, 1.0f }, { Ids::ReverbMix, 0.5f }, { Ids::ReverbDecay, 0.7f } } },
        { "sequencer", "Init.xml",
          { { Ids::SequencerArpSeqMode, 2.0f }, { Ids::SeqRate, 9.0f } }, Notes::single, Tolerance::bitExact, writePattern },
        { "arpeggiator", "Init.xml",
          { { Ids::SequencerArpSeqMode, 0.0f }, { Ids::SeqRate, 9.0f } } },
    };
    return table;
}

//==============================================================================
struct Render
{
    int frames = 0;
    std::vector<float> samples;   // interleaved stereo
};

Render render (const Case& c, double sampleRate)
{
    auto processor = makeProcessor();
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);

    if (c.patchFile != nullptr)
        processor->patchManager.loadPatchFile (factorySourceFolder().getChildFile (c.patchFile));

    for (const auto& [id, value] : c.settings)
        setPlain (*processor, id, value);

    if (c.prepare)
        c.prepare (*processor);

    processor->setRateAndBufferSizeDetails (sampleRate, hostBlockSize);
    processor->prepareToPlay (sampleRate, hostBlockSize);
    processor->getSynthesiser().setRandomSeed (randomSeed);

    const auto at = [sampleRate] (double seconds) { return static_cast<juce::int64> (seconds * sampleRate); };
    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;
    const std::vector<int> notes = c.notes == Notes::chord ? std::vector<int> { 36, 43, 48 } : std::vector<int> { 33 };
    for (const auto note : notes)
        events.push_back ({ noteStartFrame, juce::MidiMessage::noteOn (1, note, 0.8f) });
    for (const auto note : notes)
        events.push_back ({ noteStartFrame + at (releaseSeconds), juce::MidiMessage::noteOff (1, note) });

    Render result;
    result.frames = static_cast<int> (at (renderSeconds));
    result.samples.reserve (static_cast<size_t> (result.frames) * 2);

    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    juce::MidiBuffer midi;
    for (juce::int64 position = 0; position < result.frames; position += hostBlockSize)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (hostBlockSize, result.frames - position));
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, static_cast<int> (when - position));

        processor->processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < 2; ++channel)
                result.samples.push_back (buffer.getSample (channel, i));
    }

    processor->setPlayHead (nullptr);
    return result;
}

//==============================================================================
juce::File referenceFile()
{
    return juce::File (DUNMOOR_GOLDEN_RENDERS);
}

//==============================================================================
class GoldenRenderTest : public ::testing::Test
{
protected:
    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (GoldenRenderTest, EveryPatchSoundsAsItsReference)
{
    std::vector<ReferenceRenders::Case> table;

    for (const auto& c : cases())
        table.push_back ({ c.name, c.tolerance, [&c] (double rate) { return render (c, rate).samples; } });

    ReferenceRenders::expectEveryCaseMatches (referenceFile(), table, { 44100.0, 48000.0 });
}

TEST_F (GoldenRenderTest, RendersRepeatWithTheSameSeed)
{
    // The comparison above is only meaningful if a render depends on nothing but its case.
    const auto& c = cases()[6];   // noise: the seed decides its start
    const auto first = render (c, 48000.0);
    const auto second = render (c, 48000.0);
    ASSERT_EQ (first.samples.size(), second.samples.size());
    EXPECT_EQ (hashOf (first.samples.data(), first.samples.size()), hashOf (second.samples.data(), second.samples.size()));
}

} // namespace
