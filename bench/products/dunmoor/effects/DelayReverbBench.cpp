#include "dunmoor/effects/DelayStage.h"
#include "dunmoor/effects/ReverbStage.h"
#include "dunmoor/parameters/ParameterIds.h"
#include "dunmoor/parameters/Parameters.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <random>

namespace
{

namespace Ids = Dunmoor::ParameterIds;

// The processor the parameter set is built into; it does nothing else.
class HostProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Bench"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

struct Host
{
    Host()
    {
        for (const auto& [id, value] : { std::pair<const char*, float> { Ids::DelayState, 1.0f },
                                         { Ids::DelayFeedback, 0.6f }, { Ids::DelayTimeLeft, 0.3f },
                                         { Ids::DelayTimeRight, 0.4f }, { Ids::ReverbState, 1.0f },
                                         { Ids::ReverbDecay, 0.7f }, { Ids::ReverbSize, 0.5f },
                                         { Ids::ReverbModDepth, 0.3f } })
        {
            auto* p = parameters.getValueTreeState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    HostProcessor processor;
    juce::UndoManager undoManager;
    std::array<korvane::ohm::mppi::TimeUnit, 3> tempoUnits;
    Dunmoor::Parameters parameters { &tempoUnits[0], processor, &undoManager };
};

/** One second of stereo audio at 48 kHz in 512-sample host blocks of 32-sample sub-blocks. */
template <typename Stage>
void runOneSecond (benchmark::State& state, Stage& stage)
{
    constexpr int rate = 48000, hostBlock = 512, subBlock = 32;
    juce::AudioBuffer<float> block (2, hostBlock);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < hostBlock; ++i)
            block.setSample (c, i, dist (random));

    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (int done = 0; done < rate; done += hostBlock)
            for (int start = 0; start < hostBlock; start += subBlock)
                stage.process (start, subBlock, block);

        benchmark::DoNotOptimize (block.getReadPointer (0));
        block.applyGain (0.5f);   // keeps the feedback from piling up over the iterations
    }

    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void delayStagePerSecondOfStereoAudio (benchmark::State& state)
{
    Host host;
    Dunmoor::Stages::DelayStage delay (host.parameters, 44100.0f, host.tempoUnits.data(), nullptr);
    delay.setSampleRate (48000.0f);
    runOneSecond (state, delay);
}

void reverbStagePerSecondOfStereoAudio (benchmark::State& state)
{
    Host host;
    Dunmoor::Stages::ReverbStage reverb (host.parameters, 44100.0f, &host.tempoUnits[0], nullptr);
    reverb.setSampleRate (48000.0f);
    runOneSecond (state, reverb);
}

BENCHMARK (delayStagePerSecondOfStereoAudio)->Unit (benchmark::kMillisecond);
BENCHMARK (reverbStagePerSecondOfStereoAudio)->Unit (benchmark::kMillisecond);

} // namespace
