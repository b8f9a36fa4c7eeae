#pragma once

#include "factory-patches/FactoryPatches.h"

#include <vector>

namespace DunmoorFactory
{

/** A step pattern for the sequencer: notes in semitones above the pattern's root, the root
    being the note a held key transposes to. */
struct Pattern
{
    static constexpr int rest = -100;
    static constexpr int root = 48;

    std::vector<int> notes;       ///< one per step from step 1, at most 16; `rest` for a rest
    std::vector<int> accents;     ///< steps (from 1) with an accent
    std::vector<int> slides;      ///< steps (from 1) that slide into the next
    int gatePercent = 60;
};

/** One factory patch: its tags, what a player reads in the browser, and its changes from the
    defaults in each parameter's own units (Hz-free: the filter's 0..1, cents, semitones,
    list indexes). A patch with a pattern carries the sequencer's state. */
struct Recipe
{
    const char* name;
    const char* category;
    const char* types;     ///< comma-separated, as the patch file keeps them
    const char* timbres;
    const char* notes;
    korvane::factory::ParameterChanges plain;
    Pattern pattern {};
};

/** Every recipe, basses first, then leads, sequences, arpeggios, pads, keys and effects. */
const std::vector<Recipe>& recipes();

} // namespace DunmoorFactory
