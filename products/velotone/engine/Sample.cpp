/*
 * Turns a decoded AIFF sample into the padded, planar form that the voices read, cutting a looped
 * sample at its loop end.
 */
#include "velotone/engine/Sample.h"

#include <algorithm>

namespace velotone
{

std::shared_ptr<const Sample> makeSample (const kvl::AiffSample& decoded)
{
    auto sample = std::make_shared<Sample>();
    sample->numChannels = decoded.numChannels;
    sample->sampleRate = decoded.sampleRate;
    sample->looped = decoded.hasLoop();
    sample->numFrames = sample->looped ? decoded.loopEnd : decoded.numFrames;
    sample->loopStart = sample->looped ? decoded.loopStart : 0;
    // The stride depends on numFrames, which must be set first. Filling with zeros leaves the
    // leading guards, and a one-shot's trailing ones, silent.
    sample->data.assign (static_cast<std::size_t> (sample->stride()) * static_cast<std::size_t> (decoded.numChannels), 0.0f);

    for (int c = 0; c < decoded.numChannels; ++c)
    {
        const float* source = decoded.channel (c);
        float* target = sample->data.data() + static_cast<std::size_t> (c) * sample->stride() + Sample::guardFrames;
        std::copy (source, source + sample->numFrames, target);

        // The modulo covers loops shorter than the guard: with a loop from 100 to 102 the four
        // guard frames repeat frames 100, 101, 100, 101.
        if (sample->looped)
            for (std::uint32_t g = 0; g < Sample::guardFrames; ++g)
                target[sample->numFrames + g] = source[sample->loopStart + g % sample->loopLength()];
    }

    return sample;
}

} // namespace velotone
