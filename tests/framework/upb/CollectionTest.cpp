/*
 * Exports patch collections to a file, imports them again and checks the result code, the counts
 * in the report and the files on disk. The fixture sets up factory, user and export folders under
 * a temporary root, together with a library that scans the first two. A test writes patches,
 * rebuilds the library so that it knows them, then exports or imports; an import always takes a
 * new snapshot of the library. Listings of the user folder and of everything outside it show where
 * files were created. The last test feeds in thousands of altered files.
 */
#include "support/ScopedFileSizeLimit.h"
#include "LibraryTestFixtures.h"

#include "core/files/ValueTreeFile.h"
#include "upb/CollectionFile.h"
#include "upb/Identifiers.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchFile.h"
#include "upb/PatchFolders.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

using namespace korvane::upb::test;
using korvane::test::ScopedDataRoot;
using korvane::test::ScopedFileSizeLimit;

/** A library whose imported patches can be made to fail to write. */
struct Library : MDL_Manager
{
    using MDL_Manager::MDL_Manager;

    // With the flag set, the && stops before the base class is called, so a simulated failure
    // leaves no file behind.
    bool writeImportedPatch (const juce::ValueTree& patch, const juce::File& target) const override
    {
        return ! failWrites && MDL_Manager::writeImportedPatch (patch, target);
    }

    // Looked at on each write, so a test can build and fill the library normally and switch
    // failures on just before the import.
    bool failWrites = false;
};

class CollectionTest : public ::testing::Test
{
protected:
    // First member, because the folders and the library file below are worked out from it while
    // the fixture is being constructed.
    ScopedDataRoot root;
    juce::File factory = PatchFolders::getFactoryDirectory (korvane::test::testProduct);
    juce::File user = PatchFolders::getUserDirectory (korvane::test::testProduct);
    juce::File libraryFile = PatchFolders::getLibraryFile (korvane::test::testProduct);
    juce::File outside = root.root().getChildFile ("Exports");
    // Factory is entry 0 and user is entry 1; a later test swaps entry 1 by that index.
    juce::Array<juce::File> folders { factory, user };
    // Declared before the library, which is given its address. Members are destroyed in reverse
    // order, so the library goes first.
    juce::UndoManager undo;
    Library library { libraryFile.getFullPathName(), korvane::test::testProduct, &undo };
    juce::Array<juce::File> scratch;

    void SetUp() override
    {
        factory.createDirectory();
        user.createDirectory();
        outside.createDirectory();
        library.setFileWildcard ("*.xml");
        // The library gets the address of the array. Later changes to folders therefore reach it
        // without another call.
        library.setDirectories (&folders);
    }

    // Needed after patches are written or deleted, so that the library's entries match the disk
    // before a test exports or imports.
    void rebuild() { ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {})); }

    /** A collection file holding the patches, named and stamped as given. */
    juce::File writeCollection (const juce::String& fileName, std::vector<juce::ValueTree> patches, const juce::String& name = "Shared",
                                const juce::String& instrument = korvane::test::testProduct)
    {
        juce::ValueTree collection (ids::korvaneCollection);
        collection.setProperty (ids::name, name, nullptr);
        collection.setProperty (ids::instrument, instrument, nullptr);
        // The vector is a copy, but its trees are handles shared with the caller. They have this
        // collection as their parent only until it is destroyed at the end of the method, so a
        // caller can pass the same patches to several calls in turn.
        for (auto& patch : patches)
            collection.appendChild (patch, nullptr);

        const auto file = outside.getChildFile (fileName);
        EXPECT_TRUE (CollectionFile::write (collection, file));
        return file;
    }

    // Returns the result code, with 0 for an import that ran, and leaves the counts in report. The
    // snapshot is made here for each call, so it reflects the library at that moment.
    int import (const juce::File& file, MDL_Manager::ImportReport& report)
    {
        return library.importCollection (nullptr, file, library.makeImportSnapshot(), report);
    }

    // Lists folders as well as files, at any depth and relative to the user folder, so an
    // unexpected subfolder would show up too. Sorting makes the result independent of the order in
    // which the disk returns them.
    juce::StringArray userFiles() const
    {
        juce::StringArray names;
        for (const auto& f : user.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            names.add (f.getRelativePathFrom (user));
        names.sort (true);
        return names;
    }

    /** Every file under the data root outside the user folder, with its size and time, and
        every folder. */
    juce::StringArray filesOutsideUser (const juce::File& ignored) const
    {
        juce::StringArray listing;
        // Size and time are added for files, so an overwritten file changes the listing even if
        // its name stays. The ignored file is one that the test itself keeps rewriting.
        for (const auto& f : root.root().findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            if (! f.isAChildOf (user) && f != user && f != ignored)
                listing.add (f.isDirectory() ? f.getFullPathName()
                                             : f.getFullPathName() + " " + juce::String (f.getSize()) + " "
                                                   + juce::String (f.getLastModificationTime().toMilliseconds()));
        listing.sort (true);
        return listing;
    }
};

TEST_F (CollectionTest, TheSuffixSpellsThePluginCode)
{
    // The four bytes of the code are read as characters, highest first. 1266050158 is 0x4B76646E,
    // whose bytes 4B 76 64 6E are K, v, d and n.
    EXPECT_EQ (CollectionFile::buildSuffix (1266050158u), ".KvdnCol");
    EXPECT_EQ (CollectionFile::buildSuffix (0x41424344u), ".ABCDCol");
}

TEST_F (CollectionTest, AnExportedCollectionImportsBackAsEqualPatchTrees)
{
    const auto alpha = writePatch (factory, "Alpha.xml", PatchSpec { "Alpha", "Set" });
    const auto beta = writePatch (factory, "sub/Beta.xml", PatchSpec { "Beta", "Set" });
    writePatch (factory, "Other.xml", PatchSpec { "Other", "Elsewhere" });
    rebuild();

    // A listed file that no longer parses is left out; the rest is exported.
    const auto broken = writePatch (factory, "Broken.xml", PatchSpec { "Broken", "Set" });
    rebuild();
    library.prepareCollectionExport ("Set");
    // Alpha, Beta and Broken belong to "Set"; Other belongs to another collection and is not
    // listed.
    ASSERT_EQ (library.exportList.size(), 3);
    // Damaged only after the list was prepared, so the export meets a listed file that it cannot
    // read. It must still succeed, with two patches in place of three.
    writeText (broken, "<patch><metadata");

    const auto target = outside.getChildFile ("My Set.KvdnCol");
    ASSERT_TRUE (library.exportCollection (target));
    const auto written = loadValueTreeFromFile (target);
    ASSERT_TRUE (written.hasType (ids::korvaneCollection));
    // The name comes from the target file, "My Set", and not from the exported collection's name,
    // "Set".
    EXPECT_EQ (written[ids::name].toString(), "My Set");
    EXPECT_EQ (written[ids::instrument].toString(), korvane::test::testProduct);
    EXPECT_EQ (written.getNumChildren(), 2);

    // While the patches are in the library they are duplicates; once gone they come back whole.
    MDL_Manager::ImportReport report;
    // An import that finds only duplicates still returns 0; the report alone tells that nothing
    // was added.
    EXPECT_EQ (import (target, report), 0);
    EXPECT_EQ (report.duplicates, 2);
    EXPECT_TRUE (userFiles().isEmpty());

    const auto original = [] (const juce::File& f) { return juce::ValueTree::fromXml (*PatchFile::read (f)); };
    // The trees are read now because the files are deleted on the next line. The helper
    // dereferences the parsed XML, so it may be used only on files known to parse.
    const auto alphaTree = original (alpha), betaTree = original (beta);
    factory.deleteRecursively();
    factory.createDirectory();
    // Without this rebuild the library would still list the deleted patches and count them as
    // duplicates again.
    rebuild();

    EXPECT_EQ (import (target, report), 0);
    EXPECT_EQ (report.imported, 2);
    EXPECT_EQ (report.invalid + report.duplicates + report.failedWrites, 0);
    // Beta was exported from a subfolder but arrives directly in the user folder; the subfolder is
    // not restored.
    EXPECT_EQ (userFiles(), (juce::StringArray { "Alpha.xml", "Beta.xml" }));
    EXPECT_TRUE (original (user.getChildFile ("Alpha.xml")).isEquivalentTo (alphaTree));
    EXPECT_TRUE (original (user.getChildFile ("Beta.xml")).isEquivalentTo (betaTree));
}

TEST_F (CollectionTest, ErrorsComeWithTheirCodesAndWriteNothing)
{
    writePatch (factory, "Alpha.xml", PatchSpec { "Alpha", "Taken" });
    rebuild();
    const std::vector<juce::ValueTree> one { makePatch (PatchSpec { "New", "Elsewhere" }) };

    const auto foreign = writeCollection ("foreign.KvdnCol", one, "Shared", "Tarnex");
    // The library already has a collection called "Taken" from Alpha, and that alone gives code 4,
    // although the patch inside is new.
    const auto taken = writeCollection ("taken.KvdnCol", one, "Taken");
    const auto good = writeCollection ("good.KvdnCol", one);
    const auto truncated = outside.getChildFile ("truncated.KvdnCol");
    const auto bytes = bytesOf (good);
    ASSERT_TRUE (truncated.replaceWithData (bytes.getData(), bytes.getSize() / 2));
    const auto random = outside.getChildFile ("random.KvdnCol");
    juce::MemoryBlock noise (4096);
    // A fixed seed makes the noise the same on every run.
    juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
    ASSERT_TRUE (random.replaceWithData (noise.getData(), noise.getSize()));
    // A tree file that reads back without trouble but has another root type, so it is refused for
    // its content and not as damaged data.
    juce::ValueTree notACollection ("SOMETHING_ELSE");
    const auto otherTree = outside.getChildFile ("other.KvdnCol");
    ASSERT_TRUE (saveValueTreeToFile (notACollection, otherTree));

    struct Case { juce::File file; int code; juce::String name, instrument; };
    // Codes 1 and 4 come with the name and instrument, as the file could be read before it was
    // refused. Code 2 leaves both blank.
    const Case cases[] {
        { foreign, 1, "Shared", "Tarnex" },
        { taken, 4, "Taken", korvane::test::testProduct },
        { truncated, 2, {}, {} },
        { random, 2, {}, {} },
        { otherTree, 2, {}, {} },
        { outside.getChildFile ("missing.KvdnCol"), 2, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        MDL_Manager::ImportReport report;
        EXPECT_EQ (import (c.file, report), c.code);
        EXPECT_EQ (report.name, c.name);
        EXPECT_EQ (report.instrument, c.instrument);
        EXPECT_EQ (report.imported, 0);
        EXPECT_TRUE (userFiles().isEmpty());
    }

    // No usable user folder: none listed, or the path names a file.
    for (const auto& userFolder : { juce::File(), writeText (outside.getChildFile ("a file"), "x") })
    {
        // Replaces the user folder entry. The library reads the array through its pointer, so the
        // next import sees the change without a rebuild.
        folders.set (1, userFolder);
        MDL_Manager::ImportReport report;
        EXPECT_EQ (import (good, report), 3);
    }
}

TEST_F (CollectionTest, PatchNamesStayInsideTheUserFolderAndNeverReplaceAFile)
{
    rebuild();
    // Written after the rebuild, so the library has no entry for it. Only a look at the target
    // path on disk can reveal that the name is in use.
    const auto existing = writeText (user.getChildFile ("Keep.xml"), "mine");
    std::vector<juce::ValueTree> patches;
    for (const auto* name : { "../x", "a/b", "", "bad\x01name", "..", "C:\\evil", "Keep", "Fine" })
        patches.push_back (makePatch (PatchSpec { name, "Shared Set" }));
    patches.push_back (makePatch (PatchSpec { "Fine", "Shared Set" }));   // the same patch twice
    patches.push_back (makePatch (PatchSpec { "Fine", "Other Set" }));    // the same name elsewhere
    juce::ValueTree notAPatch ("preset");
    patches.push_back (notAPatch);
    const auto file = writeCollection ("names.KvdnCol", patches);
    const auto before = filesOutsideUser ({});

    MDL_Manager::ImportReport report;
    EXPECT_EQ (import (file, report), 0);
    // Eleven children go in. Keep and the two Fine patches from different sets are imported, the
    // repeated Fine is a duplicate and the other seven are invalid: 3 + 1 + 7 = 11.
    EXPECT_EQ (report.invalid, 7);
    EXPECT_EQ (report.duplicates, 1);
    EXPECT_EQ (report.imported, 3);
    // A name already in use gets a number: the imported Keep becomes "Keep 2.xml" beside the
    // existing file, and the Fine from the other set becomes "Fine 2.xml".
    EXPECT_EQ (userFiles(), (juce::StringArray { "Fine 2.xml", "Fine.xml", "Keep 2.xml", "Keep.xml" }));
    EXPECT_EQ (existing.loadFileAsString(), "mine");
    EXPECT_EQ (filesOutsideUser ({}), before);
}

TEST_F (CollectionTest, FailedWritesAreCountedAndNotImported)
{
    rebuild();
    const auto file = writeCollection ("two.KvdnCol", { makePatch (PatchSpec { "One" }), makePatch (PatchSpec { "Two" }) });
    library.failWrites = true; // a read-only user folder, as root cannot make one

    MDL_Manager::ImportReport report;
    // Failed writes do not change the result code. A caller has to look at failedWrites to learn
    // that nothing arrived.
    EXPECT_EQ (import (file, report), 0);
    EXPECT_EQ (report.imported, 0);
    EXPECT_EQ (report.failedWrites, 2);
    EXPECT_TRUE (userFiles().isEmpty());
}

TEST_F (CollectionTest, AnExportThatStopsHalfwayKeepsTheOldFile)
{
    for (int i = 0; i < 20; ++i)
        writePatch (factory, "P" + juce::String (i) + ".xml", PatchSpec { "P" + juce::String (i), "Big" });
    rebuild();
    const auto target = outside.getChildFile ("Big.KvdnCol");
    writeText (target, "the old export");
    library.prepareCollectionExport ("Big");

    // Declared outside the limited scope so that the checks run after the limit is lifted. It
    // starts as true, so the test passes only if the export itself reports failure.
    bool written = true;
    {
        ScopedFileSizeLimit limit (64);
        written = library.exportCollection (target);
    }

    EXPECT_FALSE (written);
    EXPECT_EQ (target.loadFileAsString(), "the old export");
    // Only the target may be in the folder; a partly written file left beside it would raise the
    // count.
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (CollectionTest, MutatedCollectionFilesNeverCrashNorWriteOutsideTheUserFolder)
{
    writePatch (factory, "Alpha.xml", PatchSpec { "Alpha", "Seed" });
    writePatch (factory, "Beta.xml", PatchSpec { "Beta", "Seed" });
    rebuild();
    library.prepareCollectionExport ("Seed");
    const auto seedFile = outside.getChildFile ("seed.KvdnCol");
    ASSERT_TRUE (library.exportCollection (seedFile));
    // The seed's patches are removed from the library, otherwise an intact patch in an altered
    // file would be a duplicate and would not reach the writing code.
    factory.deleteRecursively();
    factory.createDirectory();
    rebuild();

    // Mutations of the packed file test the unpacking; of the unpacked tree, the tree reader.
    const auto packed = bytesOf (seedFile);
    juce::MemoryBlock unpacked;
    {
        // The stream reads straight from packed without copying it, so packed must stay alive and
        // unchanged while this scope runs.
        juce::MemoryInputStream in (packed, false);
        juce::GZIPDecompressorInputStream gzip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
        gzip.readIntoMemoryBlock (unpacked);
    }
    ASSERT_GT (unpacked.getSize(), 100u);

    const auto fuzzFile = outside.getChildFile ("fuzz.KvdnCol");
    const auto before = filesOutsideUser (fuzzFile);
    // The fixed seed repeats the same sequence of alterations on each run, so a failing round
    // number can be reproduced.
    juce::Random random (35);
    int imported = 0;

    for (int round = 0; round < 2000; ++round)
    {
        // Even rounds alter the packed bytes and odd rounds the unpacked ones. Damage to packed
        // data mostly stops the decompressor, so the tree reader needs rounds of its own.
        const auto mutateUnpacked = round % 2 == 1;
        juce::MemoryBlock bytes (mutateUnpacked ? unpacked : packed);
        auto* data = static_cast<juce::uint8*> (bytes.getData());

        switch (random.nextInt (3))
        {
            case 0: // flip a few bytes
                // Changes one to eight positions. A position can be drawn twice, or get the value
                // it already had.
                for (int i = 0, n = 1 + random.nextInt (8); i < n; ++i)
                    data[random.nextInt ((int) bytes.getSize())] = (juce::uint8) random.nextInt (256);
                break;
            case 1: // cut
                // The new size runs from 0 to one less than the old, so the data always gets
                // shorter and can end up empty.
                bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize()));
                break;
            default: // a run of bytes set to one value, long counts among them
            {
                const auto start = random.nextInt ((int) bytes.getSize());
                const auto value = (juce::uint8) (random.nextBool() ? 0xff : random.nextInt (256));
                // The upper bound is drawn again on each pass. The first byte is always set and
                // the run ends after six at the latest, or earlier at the end of the block.
                for (int i = start; i < juce::jmin ((int) bytes.getSize(), start + 1 + random.nextInt (6)); ++i)
                    data[i] = value;
            }
        }

        if (mutateUnpacked)
        {
            juce::MemoryOutputStream out;
            {
                // The compressor has its own scope because its destructor writes the remaining
                // data to out. Taking the block before that would give a file cut short.
                juce::GZIPCompressorOutputStream gzip (out, -1);
                gzip.write (bytes.getData(), bytes.getSize());
            }
            bytes = out.getMemoryBlock();
        }

        ASSERT_TRUE (fuzzFile.replaceWithData (bytes.getData(), bytes.getSize()));
        MDL_Manager::ImportReport report;
        const auto code = import (fuzzFile, report);
        // Code 3 is left out because the user folder is usable throughout. Codes 1 and 4 are
        // accepted since an alteration can hit the instrument or the collection name.
        ASSERT_TRUE (code == 0 || code == 1 || code == 2 || code == 4) << round << ": " << code;

        if (report.imported > 0)
        {
            imported += report.imported;
            // Empties the user folder after a successful import, so later rounds start from the
            // same state and the final check can expect no files. Folders are deleted with their
            // contents.
            for (const auto& f : user.findChildFiles (juce::File::findFilesAndDirectories, false))
                f.deleteRecursively();
        }
    }

    // One comparison after all rounds covers the whole run: a file created, changed or removed
    // outside the user folder in any round and left that way would show here.
    EXPECT_EQ (filesOutsideUser (fuzzFile), before);
    EXPECT_TRUE (userFiles().isEmpty());
    ::testing::Test::RecordProperty ("imported", imported);
}

} // namespace
} // namespace korvane::upb
