#pragma once

#include "velotone/engine/InstrumentHandOver.h"
#include "velotone/engine/LibraryLoader.h"
#include "velotone/engine/PlaybackEngine.h"

#include <vector>

/** Velotone's sample-playback engine, in two halves that meet only at the instrument
    hand-over: the loader (message thread: libraries, instruments, patches) and the playback
    engine (audio thread: voices, mix, filter, delay). Each half's type states its thread;
    the processor calls the loader from the message thread and the playback from processBlock.

    A loaded instrument is built on the message thread whole and published to the audio
    thread, the layer being silent while it loads; a replaced one is freed on the message
    thread once the audio thread no longer plays it. */
class Lyrebank final
{
public:
    static constexpr int voiceCount = velotone::PlaybackEngine::voiceCount;
    static constexpr int stealReserve = velotone::PlaybackEngine::stealReserve;

    explicit Lyrebank (std::vector<kvl::CPTFile> libraries);

    Lyrebank (const Lyrebank&) = delete;
    Lyrebank& operator= (const Lyrebank&) = delete;

    /** Message thread. */
    velotone::LibraryLoader& loader() noexcept { return libraryLoader; }
    const velotone::LibraryLoader& loader() const noexcept { return libraryLoader; }

    /** Audio thread (and prepare, below). */
    velotone::PlaybackEngine& playback() noexcept { return playbackEngine; }
    const velotone::PlaybackEngine& playback() const noexcept { return playbackEngine; }

    /** Message thread, audio stopped: prepares the playback and frees every instrument that
        was replaced, since nothing plays it now. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** The current patch's name (the last component of its path); also printed. */
    juce::String getPatchName() const { return libraryLoader.getPatchName(); }

private:
    velotone::InstrumentHandOver handOver;
    velotone::LibraryLoader libraryLoader;
    velotone::PlaybackEngine playbackEngine;
};
