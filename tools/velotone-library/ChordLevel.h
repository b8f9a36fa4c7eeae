#pragma once

#include "velotone/engine/Lyrebank.h"

namespace velotone::tools
{

/** How loud a four-note chord (C4 E4 G4 C5) at velocity 100 plays, held for two seconds at
    44.1 kHz: the peak of the output, and its RMS over the first second, the body of the notes
    (linear, both channels). The factory levels are set by it. */
struct ChordLevel
{
    float peak = 0.0f;
    float bodyRms = 0.0f;
};

/** Plays the chord on the engine's loaded layers with the patch's values and every other
    value at its default. Message thread, no audio running (it prepares the engine). */
ChordLevel measureChord (Lyrebank& engine, const Patch& values);

} // namespace velotone::tools
