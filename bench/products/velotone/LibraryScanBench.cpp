#include "products/velotone/TinyLibrary.h"

#include "velotone/engine/Instrument.h"
#include "velotone/processor/LibraryFolder.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

namespace
{

/** A folder holding the tiny factory library and three damaged ones whose entry names read
    as 0.1, 1 and 16 MB (the bytes really there). */
struct DamagedFolder
{
    DamagedFolder()
    {
        velotone_test::writeTinyLibrary (folder);
        velotone_test::writeLibraryWithLongName (folder, "Damaged 0.1 MB.cpt3", 100'000);
        velotone_test::writeLibraryWithLongName (folder, "Damaged 1 MB.cpt3", 1'000'000);
        velotone_test::writeLibraryWithLongName (folder, "Damaged 16 MB.cpt3", 16u << 20);
    }

    ~DamagedFolder() { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("velotone-scan-bench", "", false);
};

/** The library-folder scan a new instrument runs in its constructor; the target is well
    under a second (it took hours when names were decoded a character at a time). */
void BM_ScanFolderOfDamagedLibraries (benchmark::State& state)
{
    const DamagedFolder damaged;
    std::ostringstream refusals;
    auto* previous = std::cout.rdbuf (refusals.rdbuf());
    std::size_t found = 0;

    for (auto _ : state)
        found = velotone::scanLibraryFolder (damaged.folder).size();

    std::cout.rdbuf (previous);
    state.counters["libraries"] = static_cast<double> (found);
}

/** An instrument whose every zone covers every key and velocity: the lookup table is built
    in time linear in the zones. */
void BM_InstrumentOfOverlappingZones (benchmark::State& state)
{
    auto sample = std::make_shared<velotone::Sample>();
    std::vector<velotone::Zone> zones (static_cast<std::size_t> (state.range (0)));

    for (auto& zone : zones)
    {
        zone.sample = sample;
        zone.lowVelocity = 2; // never full, so no key is skipped whole
    }

    for (auto _ : state)
    {
        const velotone::Instrument instrument ("Overlapping", zones);
        benchmark::DoNotOptimize (instrument.find (60, 100));
    }
}

BENCHMARK (BM_ScanFolderOfDamagedLibraries)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_InstrumentOfOverlappingZones)->Arg (16)->Arg (16384)->Unit (benchmark::kMillisecond);

} // namespace
