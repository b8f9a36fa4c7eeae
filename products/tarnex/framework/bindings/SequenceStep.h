#pragma once

#include "core/bindings/StaticParameter.h"

namespace Tarnex
{

/** One step of Tarnex's step sequence: note and velocity bindings (set directly or through
    their host parameters), the MIDI channel and the transposition added when it plays. Owned
    by the sequencer; read and written on the audio thread. */
struct Tarn_SequenceStep
{
    korvane::StaticParameter note;
    korvane::StaticParameter velocity;
    int channel = 1;
    int noteOffset = 0;
};

} // namespace Tarnex
