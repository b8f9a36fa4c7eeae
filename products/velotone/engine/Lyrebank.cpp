/*
 * Joins loader and playback through one hand-over; prepare frees retired instruments after the
 * playback has been prepared.
 */
#include "velotone/engine/Lyrebank.h"

Lyrebank::Lyrebank (std::vector<kvl::CPTFile> libraries)
    : libraryLoader (std::move (libraries), handOver), playbackEngine (handOver)
{
}

void Lyrebank::prepare (double sampleRate, int maximumBlockSize)
{
    playbackEngine.prepare (sampleRate, maximumBlockSize);
    libraryLoader.releaseRetired();
}
