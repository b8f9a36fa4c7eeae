/*
 * Times the patch browser on a large library that exists only in memory. LargeLibrary fills the
 * manager's tree, and each benchmark then builds a Browser on that manager and gives it a fixed
 * size. Opening constructs the browser inside the timed loop, while text filtering, tag filtering
 * and scrolling build it once and time a single kind of interaction.
 */
#include "gui/browser/BottomBar.h"
#include "gui/browser/MetadataDisplay.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchLibrary.h"
#include "gui/browser/SaveMenu.h"
#include "gui/browser/DirectoryMenu.h"
#include "support/ScopedDataRoot.h"
#include "support/TestProcessor.h"
#include "upb/PatchFolders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using Browser = korvane::upb::PatchBrowser<korvane::upb::PatchLibrary, korvane::upb::BottomBar, korvane::upb::MetadataDisplay,
                                           korvane::upb::DirectoryMenu, korvane::upb::SaveMenu>;

namespace ids = korvane::upb::ids;

/** A patch manager whose library holds the given number of entries (no files: the browser
    reads only the library, never the patch files). */
struct LargeLibrary
{
    explicit LargeLibrary (int numPatches)
    {
        auto& tree = manager->getLibrary().getLibrary();
        const char* categories[] { "Bass", "Lead", "Pad", "Keys", "Seq" };
        const char* tags[] { "Acid", "Warm", "Dark", "Bright", "Wide", "Mono", "Soft" };

        // The properties cycle with different periods so that filters meet varied combinations.
        // Entry 10 of 5000 gets the name "Patch 4990", author User, collection Factory, category
        // Bass, types Bright and Warm, and timbre Bright.
        for (int i = 0; i < numPatches; ++i)
        {
            juce::ValueTree entry (ids::patchEntry);
            // The number runs downwards, so the entries are stored in the reverse of their numeric
            // order and sorting by name has work to do.
            entry.setProperty (ids::name, "Patch " + juce::String (numPatches - i), nullptr)
                 .setProperty (ids::author, i % 3 == 0 ? "Korvane" : "User", nullptr)
                 .setProperty (ids::collection, i % 2 == 0 ? "Factory" : "User", nullptr)
                 .setProperty (ids::category, categories[i % 5], nullptr)
                 .setProperty (ids::notes, "A patch of the benchmark library.", nullptr)
                 .setProperty (ids::path, "/nowhere/Patch " + juce::String (i) + ".xml", nullptr)
                 .setProperty ("types0", tags[i % 7], nullptr)
                 .setProperty ("types1", tags[(i / 7) % 7], nullptr)
                 .setProperty ("timbres0", tags[(i / 3) % 7], nullptr);
            // No undo manager is passed, so filling the library leaves nothing in the undo
            // history.
            tree.appendChild (entry, nullptr);
        }
    }

    // The member order matters: JUCE must be initialised before the objects below and shut down
    // after them, and the data root must be in place before the manager's initialiser asks for the
    // properties file.
    juce::ScopedJuceInitialiser_GUI gui;
    korvane::test::ScopedDataRoot root;
    korvane::test::StubProcessor processor;
    juce::UndoManager undo;
    // Refers to the processor and the undo manager, so both are declared above it and outlive it.
    juce::AudioProcessorValueTreeState state { processor, &undo, "parameter_data", {} };
    std::unique_ptr<korvane::upb::PatchManager> manager
        = std::make_unique<korvane::upb::PatchManager> (state, korvane::upb::PatchFolders::getPropertiesFile (processor.getName()));
};

/** Opening the browser over the library: every panel built, the list filled and sorted. */
void openBrowser (benchmark::State& state)
{
    LargeLibrary library (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        // Built and destroyed within the iteration, so the time includes tearing the browser down.
        Browser browser (*library.manager);
        browser.setSize (2340, 1154);
        benchmark::DoNotOptimize (browser.getPatchLibrary().getPatchList().getNumRows());
    }
}

BENCHMARK (openBrowser)->Arg (5000)->Unit (benchmark::kMillisecond);

/** Typing into the search bar: the list refilters and resorts for each text. */
void filterList (benchmark::State& state)
{
    LargeLibrary library (static_cast<int> (state.range (0)));
    Browser browser (*library.manager);
    browser.setSize (2340, 1154);
    auto& list = browser.getPatchLibrary().getPatchList();
    // Neighbouring texts differ, so each iteration changes the filter. Apart from case, "korvane"
    // occurs in the entries only as an author, on every third one.
    const char* texts[] { "pat", "patch 4", "korvane", "" };
    int next = 0;

    for (auto _ : state)
    {
        list.setFilterText (texts[next++ % 4]);
        benchmark::DoNotOptimize (list.getNumRows());
    }
}

BENCHMARK (filterList)->Arg (5000)->Unit (benchmark::kMillisecond);

/** Choosing tags: a category, then two types; each choice refills the columns to its right
    and the patch list. */
void filterByTags (benchmark::State& state)
{
    LargeLibrary library (static_cast<int> (state.range (0)));
    Browser browser (*library.manager);
    browser.setSize (2340, 1154);
    auto& panel = browser.getPatchLibrary();
    int next = 0;

    for (auto _ : state)
    {
        // Cycles through rows 1 to 5 and back to 1, so the category differs from the one chosen in
        // the iteration before.
        panel.getCategoryList().selectRow (1 + next++ % 5);
        panel.getTypesList().selectRow (1);
        // The last argument keeps row 1 selected, so that two types are chosen together.
        panel.getTypesList().selectRow (2, false, false);
        benchmark::DoNotOptimize (panel.getPatchList().getNumRows());
    }
}

BENCHMARK (filterByTags)->Arg (5000)->Unit (benchmark::kMillisecond);

/** Scrolling: the list drawn at a new position, only its visible rows painted. */
void scrollList (benchmark::State& state)
{
    LargeLibrary library (static_cast<int> (state.range (0)));
    Browser browser (*library.manager);
    browser.setSize (2340, 1154);
    auto& listBox = browser.getPatchLibrary().getPatchList().getListBox();
    // Matches the list box in size, so a paint covers the whole visible area without needing a
    // window.
    juce::Image image (juce::Image::ARGB, listBox.getWidth(), listBox.getHeight(), true);
    int row = 0;

    for (auto _ : state)
    {
        // 97 shares no factor with 5000, so every row comes up once before any repeats: 97, 194,
        // and after 52 steps 5044 % 5000 = 44. The 5000 repeats the entry count registered below,
        // and the two must change together.
        listBox.scrollToEnsureRowIsOnscreen ((row += 97) % 5000);
        juce::Graphics g (image);
        listBox.paintEntireComponent (g, false);
    }
}

BENCHMARK (scrollList)->Arg (5000)->Unit (benchmark::kMillisecond);

} // namespace
