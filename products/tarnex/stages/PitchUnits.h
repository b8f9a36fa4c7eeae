#pragma once

/** Tarnex's pitch words: every pitch, offset and modulation of a voice counts in units of
    1/65536 octave. */
namespace Tarnex::Pitch
{
constexpr int unitsPerOctave = 65536;
}
