#pragma once

#include "velotone-library/LibraryWriter.h"
#include "velotone-library/SoundFont.h"

namespace velotone::tools
{

/** Turns the chosen General MIDI presets of a SoundFont into library instruments (AIFF
    samples and instrument maps) and adds one patch per instrument plus patches pairing two
    layers. Returns how many instruments were made; presets the SoundFont lacks are left out.

    Levels: each instrument's samples get the gain that makes a four-note chord at velocity
    100 peak at -6 dBFS at the default master gain (ChordLevel.h); a pairing's balance makes
    its layers as loud as each other, and its master gain brings its chord to the same peak.
    The instruments are played for this through a temporary copy of the library. */
int buildFactoryLibrary (const SoundFont& soundFont, LibraryWriter& writer);

/** Adds one preset as an instrument of the given name, its frames scaled by gain (and held
    within 16 bits); false when it has no usable zone. */
bool addInstrument (const SoundFont& soundFont, int bank, int program, const juce::String& name, LibraryWriter& writer,
                    float gain = 1.0f);

} // namespace velotone::tools
