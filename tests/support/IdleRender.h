#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace korvane::test
{

/** Resident memory of the process in MiB, from /proc/self/statm (0 where it cannot be read). */
inline double residentMiB()
{
    long pages = 0, resident = 0;

    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/** CPU time of the calling thread in milliseconds. */
inline double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1.0e3 + static_cast<double> (now.tv_nsec) * 1.0e-6;
}

/** Renders blocks of the buffer's size: silence for silenceSeconds when note is negative,
    else the note held for noteSeconds and then silenceSeconds of its release and tails. */
inline void playNoteThenSilence (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int note,
                                 double noteSeconds, double silenceSeconds, double sampleRate)
{
    juce::MidiBuffer midi;
    const auto blockSize = buffer.getNumSamples();
    const auto noteBlocks = note < 0 ? 0 : static_cast<int> (noteSeconds * sampleRate) / blockSize;

    if (note >= 0)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

    for (int i = 0; i < noteBlocks + static_cast<int> (silenceSeconds * sampleRate) / blockSize; ++i)
    {
        if (note >= 0 && i == noteBlocks)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

        processor.processBlock (buffer, midi);
        midi.clear();
    }
}

/** The resident memory each further instance holds, as a host holds them: one instance
    loaded, then ten, (RSS10 - RSS1) / 9. `makePrepared` gives a prepared instance (a
    unique_ptr); each renders 3 s of silence, long enough to fall asleep. */
template <typename MakePrepared>
double residentMiBPerFurtherInstance (MakePrepared&& makePrepared, double sampleRate, int blockSize)
{
    std::vector<decltype (makePrepared())> instances;
    juce::AudioBuffer<float> buffer (2, blockSize);
    double one = 0.0;

    for (int i = 0; i < 10; ++i)
    {
        instances.push_back (makePrepared());
        playNoteThenSilence (*instances.back(), buffer, -1, 0.0, 3.0, sampleRate);

        if (i == 0)
            one = residentMiB();
    }

    return (residentMiB() - one) / 9.0;
}

} // namespace korvane::test
