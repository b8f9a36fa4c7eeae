/*
 * Times two jobs around the patch library: scanning a MIDI block for program changes, and
 * rebuilding the library from a folder of patch files. The first runs on a prepared buffer with
 * default browser properties. The second writes its own patch files to a temporary folder before
 * the loop, rescans them in each iteration and deletes the folder at the end.
 */
#include "upb-earlier/KVJuce_UPB_BrowserProperties.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"
#include "upb-earlier/KVJuce_UPB_ProgChangeReciever.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

/** The audio-thread side of program changes: a 512-sample block of notes with some program
    changes to free slots (a hit would post to the message queue, which nothing drains here). */
void programChangeCheck (benchmark::State& state)
{
    const auto programChanges = static_cast<int> (state.range (0));
    auto props = std::make_shared<juce::ValueTree> (KVJuce_UPB_BrowserProperties::createDefaults ({}));
    KVJuce_UPB_ProgChangeReciever receiver (props);

    juce::MidiBuffer midi;

    // One note every 8 samples fills the block from 0 to 504, with note numbers from 36 to 83.
    for (int i = 0; i < 64; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i % 48, 0.8f), i * 8);

    // Spreads the changes over channels and positions: the sixteenth is program 15 on channel 16
    // at sample 465.
    for (int i = 0; i < programChanges; ++i)
        midi.addEvent (juce::MidiMessage::programChange (1 + i % 16, i % 128), i * 31 % 512);

    for (auto _ : state)
    {
        receiver.processMidi (midi);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * midi.getNumEvents());
}

BENCHMARK (programChangeCheck)->Arg (0)->Arg (1)->Arg (16);

/** A full rescan of a folder of patch files: listing twice, parsing each file once, writing
    the library file. */
void rebuildLibrary (benchmark::State& state)
{
    const auto numFiles = static_cast<int> (state.range (0));
    // The random part of the name gives each run its own folder, so the final delete removes only
    // what this run wrote.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("korvane-bench-" + juce::Uuid().toString());
    const auto folder = root.getChildFile ("Patches");

    for (int i = 0; i < numFiles; ++i)
    {
        auto patch = KVJuce_UPB_PatchFile::createEmptyPatch();
        // A ValueTree is a handle to shared data, so setting properties here changes the patch
        // itself.
        auto metadata = patch.getChildWithName ("metadata");
        metadata.setProperty ("name", "Patch " + juce::String (i), nullptr);
        metadata.setProperty ("collection", "Factory", nullptr);
        metadata.setProperty ("types", "Poly,Wide,", nullptr);
        auto params = patch.getChildWithName ("parameter_data");

        // Adds 120 parameter entries so that parsing has a realistic amount of XML to read.
        for (int p = 0; p < 120; ++p)
            params.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "Param" + juce::String (p), nullptr)
                                    .setProperty ("value", p * 0.01, nullptr), nullptr);

        KVJuce_UPB_PatchFile::write (patch, folder.getChildFile ("Patch " + juce::String (i) + ".xml"));
    }

    // The library is given a pointer to this array, so it is declared first and outlives the
    // library.
    juce::Array<juce::File> folders { folder };
    juce::Array<juce::File> found;
    KVJuce_UPB_MDL_Manager library (root.getChildFile ("UPB_md_lib.xml"), nullptr);
    library.patchFolders = &folders;
    library.setFileWildcard ("*.xml");

    for (auto _ : state)
        library.rebuildFromFolders (nullptr, folders, found, {});

    state.SetItemsProcessed (state.iterations() * numFiles);
    // Reports how many entries the last rescan left, which shows whether the files were really
    // picked up.
    state.counters["entries"] = library.libraryTree.getNumChildren();
    root.deleteRecursively();
}

BENCHMARK (rebuildLibrary)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);

} // namespace
