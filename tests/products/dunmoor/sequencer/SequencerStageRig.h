#pragma once

#include "dunmoor/sequencer/SequencerStage.h"

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "core/macros/MacroManager.h"

#include <memory>

namespace dunmoor_test
{

/** Dunmoor's parameter set with a sequencer stage on it, as the synthesiser builds it. The
    test thread plays both the message and the audio thread. */
struct SequencerStageRig
{
    ParameterSetProcessor processor;
    korvane::MacroManager macros { processor.state() };
    Dunmoor::Stages::SequencerStage stage { processor.state(), macros };

    Dunmoor::Sequencer& sequencer() { return stage.getSequencer(); }
    juce::ValueTree& tree() { return stage.getState(); }

    /** A few host blocks: parameter changes queued on the message thread arrive, ramps end,
        and changes a callback made on the way are delivered too. */
    void runBlocks (int count = 3)
    {
        for (int i = 0; i < count; ++i)
            stage.processQueuedParameters (64);
    }

    /** A patch's or saved state's tree: the current tree with every value turned into text. */
    juce::ValueTree textCopy()
    {
        juce::ValueTree copy (Dunmoor::SequencerStateTree::treeType());
        auto& current = stage.getState();

        for (int i = 0; i < current.getNumProperties(); ++i)
        {
            const auto key = current.getPropertyName (i);
            copy.setProperty (key, current[key].toString(), nullptr);
        }

        return copy;
    }

    int numFlaggedRecords() const
    {
        int flagged = 0;

        for (auto* r : stage.getStateParameters())
            flagged += r->changed.load() ? 1 : 0;

        return flagged;
    }
};

inline std::unique_ptr<SequencerStageRig> makeStageRig()
{
    return std::make_unique<SequencerStageRig>();
}

} // namespace dunmoor_test
