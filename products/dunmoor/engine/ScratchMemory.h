#pragma once

#include <array>

namespace Dunmoor
{

/** The voices' shared working memory: twelve blocks of 4096 floats, owned by the processor.
    The voices render one after another, so one set of blocks serves all sixteen. Never share
    it between processor instances.

    voiceLeftBlock and voiceRightBlock hold one voice's output for a chunk until the
    synthesiser adds it into its buffer, which happens before the next voice writes them.
*/
struct ScratchMemory
{
    static constexpr int blockSize = 4096;
    static constexpr int numBlocks = 12;

    enum Block : int
    {
        leftBlock = 0,
        rightBlock = 1,
        monoBlock = 2,
        osc1Block = 3,
        osc2Block = 4,
        subBlock = 5,
        noiseBlock = 6,
        envelope1Block = 7,
        envelope2Block = 8,
        lfoBlock = 9,
        voiceLeftBlock = 10,
        voiceRightBlock = 11
    };

    using BlockData = std::array<float, static_cast<size_t> (blockSize)>;

    float* block (int index) noexcept             { return blocks[static_cast<size_t> (index)].data(); }
    const float* block (int index) const noexcept { return blocks[static_cast<size_t> (index)].data(); }

    std::array<BlockData, static_cast<size_t> (numBlocks)> blocks {};
};

} // namespace Dunmoor
