#pragma once

#include "factory-patches/FactoryPatches.h"

#include <vector>

namespace TarnexFactory
{

/** One factory patch: its tags, what a player reads in the browser, and its changes from the
    defaults. Knobs are given as the host sees them (0..1); switches, lists, times and the
    master volume in the parameter's own units. */
struct Recipe
{
    const char* name;
    const char* category;
    const char* types;     ///< comma-separated, as the patch file keeps them
    const char* timbres;
    const char* notes;
    korvane::factory::ParameterChanges normalised;
    korvane::factory::ParameterChanges plain;
};

/** Every recipe: Init, then basses, leads, pads, keys, plucks, sequences, arpeggios and effects. */
const std::vector<Recipe>& recipes();

} // namespace TarnexFactory
