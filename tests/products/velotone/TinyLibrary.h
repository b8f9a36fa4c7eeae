#pragma once

#include "velotone-library/AiffWriter.h"

#include <juce_core/juce_core.h>

namespace velotone_test
{

/** Samples and what the tiny library holds. */
inline constexpr double sineRate = 44000.0;  // 100 frames per period: exactly 440 Hz
inline constexpr int sineRootKey = 69;
inline constexpr float sineAmplitude = 0.5f;

/** A looped sine of 440 Hz at 44 kHz (an exact number of periods in its loop). */
velotone::tools::AiffContents sineSample (int channels, float rightGain = 1.0f);

/** A one-shot rising ramp (0 to 0.8), so that reversed playback falls. */
velotone::tools::AiffContents rampSample();

/** Writes a small library container:
    instruments "01 Flute" (mono sine), "Stereo" (stereo sine, right at half level), "Ramp"
    (one-shot ramp), "Broken" (one damaged sample and one good one);
    patches "01 Flute" (A: 01 Flute), "Pair" (A: 01 Flute, B: Stereo, tune and balance set) and
    "Partial" (an unknown instrument on A, Ramp on B, an unknown ID, one value). */
juce::File writeTinyLibrary (const juce::File& folder, const juce::String& fileName = "Library.cpt3");

/** A small library ("01 Flute", a mono sine) with one more entry whose name is nameBytes
    long and not UTF-8 (every byte of it after "Samples/" is 0xE9), the way a damaged index
    reads: the file really holds that many bytes, so only a limit on names refuses it. */
juce::File writeLibraryWithLongName (const juce::File& folder, const juce::String& fileName, std::size_t nameBytes);

/** <data root>/common/... Libraries folder of the running test process. */
juce::File libraryFolder();

} // namespace velotone_test
