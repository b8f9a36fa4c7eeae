#pragma once

namespace velotone::libraryLayout
{
// Where a library container keeps its parts. Entry names use "/" separators.
inline constexpr const char* instrumentsFolder = "Instruments";
inline constexpr const char* samplesFolder = "Samples";
inline constexpr const char* patchesFolder = "Patches";
inline constexpr const char* instrumentExtension = ".map";
inline constexpr const char* sampleExtension = ".aif";
inline constexpr const char* patchExtension = ".velotone";
inline constexpr const char* factoryLibraryName = "Library";
inline constexpr const char* factoryFileName = "Library.cpt3";
inline constexpr const char* defaultInstrument = "01 Flute";
} // namespace velotone::libraryLayout
