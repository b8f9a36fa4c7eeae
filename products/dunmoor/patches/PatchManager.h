#pragma once

#include "upb/PatchManager.h"

namespace Dunmoor
{

/** Dunmoor's patch manager: a patch also carries the step sequencer's pattern, and the
    browser shows the built-in collections "Dunmoor" and "User".

    The sequencer's state tree is owned by the sequencer stage; the processor hands it over
    with setSequencerState before the first load or save.
*/
class PatchManager : public korvane::upb::PatchManager
{
public:
    using korvane::upb::PatchManager::PatchManager;
    ~PatchManager() override = default;

    /** The live "SEQUENCER_STATE" tree. Not owned. */
    void setSequencerState (juce::ValueTree& state) noexcept { sequencerState = &state; }

    /** Adds a copy of the sequencer's state as the patch's last child, then fills the macros.
        The live tree itself never joins the patch, so it keeps its parent and listeners. */
    void writeExtraData (juce::ValueTree& patch, const juce::ValueTree& metadata) override;

    /** Restores the macros and, when the patch carries a "SEQUENCER_STATE", the sequencer's
        properties and children; without one the sequencer keeps its pattern. */
    void loadExtraData (const juce::ValueTree& patch) override;

    juce::StringArray getDefaultCollections() const override { return { "Dunmoor", "User" }; }

private:
    juce::ValueTree* sequencerState = nullptr;
};

} // namespace Dunmoor
