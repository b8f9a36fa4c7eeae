#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>

namespace korvane
{

/** The controller numbers the audio thread sees while MIDI learn runs, handed to the message
    thread (one producer, one consumer). */
template <int capacity>
class ControllerLearnQueue
{
public:
    /** Audio thread: queues the number of every controller message of the block. */
    void push (const juce::MidiBuffer& midi) noexcept
    {
        for (const auto metadata : midi)
        {
            // Read the raw bytes: building a juce::MidiMessage of a long message would allocate.
            if (metadata.numBytes < 3 || (metadata.data[0] & 0xf0) != controllerStatus)
                continue;

            const auto scope = fifo.write (1);

            if (scope.blockSize1 == 0)
                return; // the message thread is behind; later controllers would lose anyway

            controllers[static_cast<size_t> (scope.startIndex1)] = metadata.data[1] & 0x7f;
        }
    }

    /** Message thread: forgets what was queued (controllers of an earlier session). */
    void discard() noexcept { fifo.finishedRead (fifo.getNumReady()); }

    /** Message thread: hands every queued controller number to take, oldest first. */
    template <typename Taker>
    void takeEach (Taker&& take)
    {
        fifo.read (fifo.getNumReady()).forEach ([&] (int index) { take (controllers[static_cast<size_t> (index)]); });
    }

private:
    static constexpr int controllerStatus = 0xb0;

    juce::AbstractFifo fifo { capacity };
    std::array<int, static_cast<size_t> (capacity)> controllers {};
};

} // namespace korvane
