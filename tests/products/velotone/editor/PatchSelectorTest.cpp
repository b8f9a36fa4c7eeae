/*
 * Checks the patch selector box, first on its own and then inside a full editor. The first tests
 * write small container files whose entry names stand for patches, build the box straight from
 * them and compare its menu, item ids, placeholder texts and stepping with expected values. The
 * later tests put library files in place first, then make a processor, then open an editor, and
 * follow a choice from the box through the processor's patch state to the instrument labels. Much
 * of that travels through the message loop, so the order of acting, pumping messages and checking
 * is part of what is tested.
 */
#include "EditorFixture.h"

#include "container-writer/ContainerWriter.h"
#include "velotone-library/LibraryWriter.h"
#include "velotone/engine/LibraryLayout.h"
#include "velotone/processor/StateIds.h"

#include <thread>

namespace
{
using namespace velotone_test;

/** A container holding empty entries of these names, in this order. */
kvl::CPTFile writeListing (const juce::File& file, const juce::StringArray& entries)
{
    korvane::kvl::ContainerWriter writer (korvane::kvl::ContainerWriter::earlierForm);

    // The entries get the same four bytes of content, so whatever the menu shows must come from
    // their names and order.
    for (const auto& entry : entries)
        writer.addFile (entry, juce::MemoryBlock ("0.1\n", 4));

    // The "listings" folder does not exist before the first call, and createDirectory succeeds
    // when it is already there, so later calls are harmless.
    file.getParentDirectory().createDirectory();
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE (writer.writeTo (file).wasOk());
    return kvl::CPTFile (file.getFullPathName());
}

/** The menu as text: "name=id" items, "[title: ...]" sub-menus ("[title(off): ...]" when
    disabled), "|" separators. */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;

    // The iterator stays on one menu level. Sub-menus are entered by the recursive call below,
    // which lets their contents be put inside the brackets of their own title.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        if (item.isSeparator)
            parts.add ("|");
        else if (item.subMenu != nullptr)
            parts.add ("[" + item.text + (item.isEnabled ? "" : "(off)") + ": " + describe (*item.subMenu) + "]");
        else
            parts.add (item.text + "=" + juce::String (item.itemID));
    }

    return parts.joinIntoString (" ");
}

class PatchSelector : public EditorFixture
{
protected:
    // The name given here is also the library's name in the box: "Extra" becomes
    // listings/Extra.cpt3, and the menu titles its sub-menu "Extra".
    juce::File file (const juce::String& name) { return dataRoot.root().getChildFile ("listings").getChildFile (name + ".cpt3"); }

    VelotoneProLEAudioProcessor& processor = makeProcessor();
};

TEST_F (PatchSelector, ListsAddedLibrariesByFolderThenTheFactoryPatchesWithIdsInEntryOrder)
{
    struct Case
    {
        const char* what;
        // Order carries meaning here, so this is a vector and not a map. The first library's
        // patches stand flat at the end of the menu, and the others become sub-menus above the
        // separator.
        std::vector<std::pair<const char*, juce::StringArray>> libraries; // the factory library first
        const char* menu;
        // An empty map skips this check for the case.
        std::map<juce::String, juce::String> libraryOfName;
    };

    // Ids are given to the added library's entries first and then to the factory library's,
    // although the factory library comes first in the vector. In the third case the entry order
    // Cello, Warm, Tuba, Cold yields ids 1 to 4, while the menu sorts the folders Brass, Pads,
    // strings, so the ids read 3, 2, 4, 1 from top to bottom. Within a folder the entry order
    // stays: Warm before Cold.
    const Case cases[] {
        { "factory only",
          { { "Library", { "Strings/Violin.velotone", "Brass/Horn.velotone" } } },
          "Violin=1 Horn=2",
          { { "Violin", "Library" }, { "Horn", "Library" } } },
        { "an added library",
          { { "Library", { "Flute.velotone" } }, { "Extra", { "Pads/Glass.velotone", "Pads/Air.velotone" } } },
          "[Extra: [Pads: Glass=1 Air=2]] | Flute=3",
          { { "Glass", "Extra" }, { "Air", "Extra" }, { "Flute", "Library" } } },
        { "folders by case-sensitive name, ids by entry order; the separator stays without factory patches",
          { { "Library", {} }, { "Extra", { "strings/Cello.velotone", "Pads/Warm.velotone", "Brass/Tuba.velotone", "Pads/Cold.velotone" } } },
          "[Extra: [Brass: Tuba=3] [Pads: Warm=2 Cold=4] [strings: Cello=1]] |",
          { { "Cello", "Extra" }, { "Tuba", "Extra" } } },
        { "a name in both: both items, the name recorded for the factory library",
          { { "Library", { "Patches/Flute.velotone" } }, { "Extra", { "Patches/Flute.velotone" } } },
          "[Extra: [Patches: Flute=1]] | Flute=2",
          { { "Flute", "Library" } } },
        { "an empty factory name consumes an id",
          { { "Library", { "Folder/.velotone", "Folder/Oboe.velotone", "Samples/oboe.aif" } } },
          "Oboe=2",
          { { "Oboe", "Library" } } },
        { "a top-level entry is its own folder",
          { { "Library", {} }, { "Extra", { "Lone.velotone" } } },
          "[Extra: [Lone.velotone: Lone=1]] |",
          { { "Lone", "Extra" } } },
        { "an added library without patches is shown disabled",
          { { "Library", { "Patches/Flute.velotone" } }, { "Empty", { "Samples/a.aif" } } },
          "[Empty(off): ] | Flute=1",
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cases reuse the same file names, so the containers are written again in each round,
        // before the box of that round is built from them.
        std::vector<kvl::CPTFile> libraries;

        for (const auto& [name, entries] : c.libraries)
            libraries.push_back (writeListing (file (name), entries));

        KVJuce_VLP_PatchBrowserComboBox box (processor, libraries);
        EXPECT_EQ (describe (*box.getRootMenu()), juce::String (c.menu));
        EXPECT_EQ (box.getTextWhenNothingSelected(), "Welcome to Velotone");
        EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "Please install a library file");

        // The record holds one library per patch name. With Flute in both libraries the menu has
        // two items but this lookup can give just one answer, so code that must tell them apart
        // needs the item id.
        for (const auto& [name, library] : c.libraryOfName)
            EXPECT_EQ (box.patchLibraries[name], library) << name;
    }
}

TEST_F (PatchSelector, SaysWhatIsMissingWhenThereIsNoLibraryOrNoPatch)
{
    const std::vector<kvl::CPTFile> none;
    KVJuce_VLP_PatchBrowserComboBox noLibrary (processor, none);
    EXPECT_EQ (noLibrary.getTextWhenNothingSelected(), "Please install the factory library");
    EXPECT_EQ (noLibrary.getNumItems(), 0);

    // A library holding nothing but a sample still counts as installed: the box has no items, yet
    // its text is the welcome and not the request for the factory library.
    const std::vector<kvl::CPTFile> withoutPatches { writeListing (file ("Library"), { "Samples/a.aif" }) };
    KVJuce_VLP_PatchBrowserComboBox noPatches (processor, withoutPatches);
    EXPECT_EQ (noPatches.getNumItems(), 0);
    EXPECT_EQ (noPatches.getTextWhenNoChoicesAvailable(), "Please install a library file");

    // The look-and-feel writes the text into the box's label when it paints.
    ComboBoxLookAndFeel look;
    noPatches.setLookAndFeel (&look);
    noPatches.setSize (300, 30);
    // Taking a snapshot paints the box without a window, and the text checked next appears through
    // that paint.
    noPatches.createComponentSnapshot (noPatches.getLocalBounds());
    EXPECT_EQ (noPatches.getText(), "Welcome to Velotone");
    // The look is declared after the box and so is destroyed before it. It has to be detached
    // here, or the box would outlive the look it points to.
    noPatches.setLookAndFeel (nullptr);
}

TEST_F (PatchSelector, TheArrowsStepThroughTheIdsAndStopAtEitherEnd)
{
    const std::vector<kvl::CPTFile> libraries { writeListing (file ("Library"), { "Flute.velotone" }),
                                                writeListing (file ("Extra"), { "Pads/Glass.velotone", "Pads/Air.velotone" }) };
    // The ids are Glass 1, Air 2 and Flute 3, so stepping forward leaves the "Extra" sub-menu,
    // crosses the separator and ends at the factory patch.
    KVJuce_VLP_PatchBrowserComboBox box (processor, libraries);
    int changes = 0;
    box.onChange = [&] { ++changes; };

    box.selectPreviousPatch();
    EXPECT_EQ (box.getSelectedId(), 0) << "nothing before the first";
    box.selectNextPatch();
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (changes, 0) << "listeners hear of it asynchronously";
    // The change callback arrives through the message loop, so the count cannot move until
    // messages are pumped.
    korvane::test::pumpMessagesUntil ([&] { return changes == 1; });
    EXPECT_EQ (changes, 1);

    box.selectNextPatch();
    box.selectNextPatch();
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (box.getText(), "Flute");
    box.selectNextPatch();
    EXPECT_EQ (box.getSelectedId(), 3) << "nothing after the last, sub-menu items counted";
    box.selectPreviousPatch();
    EXPECT_EQ (box.getText(), "Air");
    // Goes back to the first item silently, to test the lower end from a real selection. The call
    // at the start tested it from id 0, where nothing was selected.
    box.setSelectedId (1, juce::dontSendNotification);
    box.selectPreviousPatch();
    EXPECT_EQ (box.getSelectedId(), 1);
}

/** The tiny factory library and an added one, "Extra", holding a patch of the same name
    ("Pair") that plays its own instrument. */
class TwoLibraries : public EditorFixture
{
protected:
    // Runs before the test body, so both libraries are on disk when a test calls makeProcessor.
    TwoLibraries()
    {
        velotone::tools::LibraryWriter writer;
        velotone::MapZone zone;
        // The sample is added first because the zone needs the entry it returns. The instrument
        // then takes the zone, and the patch refers to the instrument by its name.
        zone.sampleEntry = writer.addSample ("ramp", velotone::tools::writeAiff (rampSample()));
        writer.addInstrument ("Extra Ramp", { zone });
        velotone::Patch pair;
        // The second layer is left empty, so this patch sounds on layer A alone, unlike the
        // factory "Pair", which has "Stereo" on layer B.
        pair.instruments = { juce::String ("Extra Ramp"), juce::String() };
        writer.addPatch ("Pair", pair);
        EXPECT_TRUE (writer.writeTo (libraryFolder().getChildFile ("Extra.cpt3")).wasOk());
        writeImageContainer();
    }
};

TEST_F (TwoLibraries, AChosenPatchLoadsFromTheLibraryThatHoldsItEvenWhenBothHoldItsName)
{
    auto& processor = makeProcessor();
    ASSERT_EQ (processor.libraries.size(), 2u);
    auto editor = openEditor (processor);
    auto& box = *editor->getPatchBox();

    const auto extraPair = box.findItem ("Pair", "Extra");
    const auto factoryPair = box.findItem ("Pair", "Library");
    // Id 0 means "nothing selected" in a juce::ComboBox, so a real item can never have it.
    ASSERT_NE (extraPair, 0);
    ASSERT_NE (factoryPair, 0);
    ASSERT_NE (extraPair, factoryPair);

    namespace ids = velotone::stateIds;

    // Going to Extra, to Library and back to Extra makes each step a choice of the same name in
    // another library. A box or processor that compared names alone would take the second and
    // third steps for no change.
    for (const auto& [id, library, layerA] : { std::tuple { extraPair, "Extra", "Extra Ramp" }, { factoryPair, "Library", "01 Flute" },
                                               { extraPair, "Extra", "Extra Ramp" } })
    {
        SCOPED_TRACE (library);
        box.setSelectedId (id, juce::sendNotificationAsync);
        // Waits on the library, because the name is "Pair" in every round and would match at once
        // after the first. The library is copied into the lambda under a new name, as a C++17
        // lambda cannot capture a structured binding.
        korvane::test::pumpMessagesUntil ([&, lib = juce::String (library)] { return processor.patchInfo[ids::library].toString() == lib; });
        EXPECT_EQ (processor.patchInfo[ids::name].toString(), "Pair");
        EXPECT_EQ (processor.patchInfo[ids::library].toString(), library);
        EXPECT_EQ (processor.getLayerInstrument ("A"), layerA);
        EXPECT_EQ (editor->getInstrumentLabel (false).getText(), layerA);
        EXPECT_EQ (box.getSelectedId(), id) << "the selection stays on the library's own item";
    }
}

TEST_F (TwoLibraries, TheInstrumentNamesShowLoadingUntilThePatchIsReady)
{
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);
    auto& box = *editor->getPatchBox();

    // The synchronous notification runs the change handler inside this call, so the loading text
    // is visible before any message is pumped.
    box.setSelectedId (box.findItem ("Pair", "Library"), juce::sendNotificationSync);
    EXPECT_TRUE (editor->getInstrumentLabel (false).getText().startsWith ("Loading")) << "until the message thread applies it";
    EXPECT_EQ (processor.getLayerInstrument ("B"), "") << "the present sound plays meanwhile";

    korvane::test::pumpMessagesUntil ([&] {
        return editor->getInstrumentLabel (false).getText() == "01 Flute" && editor->getInstrumentLabel (true).getText() == "Stereo";
    });
    // The result of the wait is not looked at, so the texts are compared again. A failure then
    // shows what the labels really said.
    EXPECT_EQ (editor->getInstrumentLabel (false).getText(), "01 Flute");
    EXPECT_EQ (editor->getInstrumentLabel (true).getText(), "Stereo");
}

TEST_F (TwoLibraries, AReopenedEditorShowsTheCurrentPatchAndItsInstruments)
{
    auto& processor = makeProcessor();
    // The patch is loaded before an editor exists, so the editor must read the present state when
    // it is built and cannot rely on hearing of a change.
    ASSERT_TRUE (processor.loadPatch ("Pair", "Library"));
    auto editor = openEditor (processor);

    EXPECT_EQ (editor->getPatchBox()->getText(), "Pair");
    EXPECT_EQ (editor->getPatchBox()->getSelectedId(), editor->getPatchBox()->findItem ("Pair", "Library"));
    EXPECT_EQ (editor->getInstrumentLabel (false).getText(), "01 Flute");
    EXPECT_EQ (editor->getInstrumentLabel (true).getText(), "Stereo");

    // This change is made on the test's own thread, and the label follows without a pump. A
    // missing layer property reads "Error", not an empty text.
    processor.patchInfo.removeProperty (velotone::stateIds::layerBInstrument, nullptr);
    EXPECT_EQ (editor->getInstrumentLabel (true).getText(), "Error");
}

TEST_F (TwoLibraries, AStateRestoredOnAHostThreadReachesTheWidgetsOnTheMessageThread)
{
    auto& processor = makeProcessor();
    auto editor = openEditor (processor);
    namespace ids = velotone::stateIds;

    std::thread host ([&processor]
    {
        // The lock covers both writes, to the patch state and to the editor state.
        const juce::ScopedLock lock (processor.patchLock);
        processor.patchInfo.setProperty (ids::layerAInstrument, "Restored", nullptr);
        processor.editorInfo.setProperty (ids::width, 1000, nullptr);
    });
    host.join();

    // The thread has been joined, so the state has already changed, but no message has been pumped
    // and the widgets must still show the old values.
    EXPECT_EQ (editor->getInstrumentLabel (false).getText(), "01 Flute") << "no widget is touched off the message thread";
    EXPECT_EQ (editor->getWidth(), 1152);

    korvane::test::pumpMessagesUntil ([&] { return editor->getWidth() == 1000; });
    EXPECT_EQ (editor->getInstrumentLabel (false).getText(), "Restored");
    EXPECT_EQ (editor->getWidth(), 1000);
    // The thread stored a width and no height; 312 is the height that goes with a width of 1000.
    EXPECT_EQ (editor->getHeight(), 312);
}

TEST_F (EditorFixture, BeforeAnyPatchTheNamesComeFromTheEngine)
{
    writeImageContainer();
    auto& processor = makeProcessor();
    ASSERT_FALSE (processor.patchInfo.hasProperty (velotone::stateIds::name));
    auto editor = openEditor (processor);
    EXPECT_EQ (editor->getInstrumentLabel (false).getText(), "01 Flute");
    // With no patch name in the state the empty layer shows as empty. Compare the reopened editor
    // above, where a patch is loaded and a missing property shows "Error".
    EXPECT_EQ (editor->getInstrumentLabel (true).getText(), "");
    EXPECT_EQ (editor->getPatchBox()->getText(), processor.engine->getPatchName());
}

} // namespace
