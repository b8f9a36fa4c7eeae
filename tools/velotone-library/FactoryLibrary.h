#pragma once

#include "velotone-library/LibraryWriter.h"
#include "velotone-library/SoundFont.h"

namespace velotone::tools
{

/** Turns the chosen General MIDI presets of a SoundFont into library instruments (AIFF
    samples and instrument maps) and adds one patch per instrument plus patches pairing two
    layers. Returns how many instruments were made; presets the SoundFont lacks are left out. */
int buildFactoryLibrary (const SoundFont& soundFont, LibraryWriter& writer);

/** Adds one preset as an instrument of the given name; false when it has no usable zone. */
bool addInstrument (const SoundFont& soundFont, int bank, int program, const juce::String& name, LibraryWriter& writer);

} // namespace velotone::tools
