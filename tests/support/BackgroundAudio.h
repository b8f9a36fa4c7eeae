#pragma once

#include "support/AllocationCounter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

namespace korvane::test
{

/** Plays a prepared processor on a thread of its own, as an audio device would, for as long
    as the object lives: one block after another, each starting a note (lowestNote upwards,
    noteSpan notes round). Counts the blocks and the allocations the audio thread makes after
    its first block, whose set-up is not the point. */
class BackgroundAudio
{
public:
    BackgroundAudio (juce::AudioProcessor& processor, int blockSize, int lowestNote, int noteSpan)
        : audio ([this, &processor, blockSize, lowestNote, noteSpan]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            processor.processBlock (buffer, midi);

            const AllocationCounter counter;

            while (! stopping.load())
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, lowestNote + blocks.load() % noteSpan, 0.8f), 0);
                processor.processBlock (buffer, midi);
                blocks.fetch_add (1);
            }

            allocated = counter.allocations();
        })
    {
    }

    ~BackgroundAudio() { stop(); }

    BackgroundAudio (const BackgroundAudio&) = delete;
    BackgroundAudio& operator= (const BackgroundAudio&) = delete;

    /** Ends the playing; the counts are final afterwards. */
    void stop()
    {
        stopping = true;

        if (audio.joinable())
            audio.join();
    }

    int blocksPlayed() const noexcept { return blocks.load(); }
    std::size_t allocations() const noexcept { return allocated.load(); }

private:
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::atomic<std::size_t> allocated { 0 };
    std::thread audio;
};

} // namespace korvane::test
