#include "EarlierPatchTestSupport.h"

#include "upb-earlier/KVJuce_UPB_CollectionFile.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <set>

namespace korvane::test
{
namespace
{

using ErrorFlag = KVJuce_UPB_MDL_Manager::ErrorFlag;

/** A collection's bytes as the product stores them, made with JUCE's own compressor. */
juce::MemoryBlock compress (const juce::MemoryBlock& payload)
{
    juce::MemoryOutputStream out;

    {
        juce::GZIPCompressorOutputStream zlib (out, -1);
        zlib.write (payload.getData(), payload.getSize());
    }

    return out.getMemoryBlock();
}

juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}

juce::ValueTree fixtureChild (const juce::String& name, const std::map<juce::String, juce::String>& metadata = {})
{
    // Written under a fixed file name: the patch names here may be hostile paths.
    const auto scratch = juce::File::createTempFile ("fixture-patch");
    const auto file = writeFixturePatch (scratch, { name, { { "Cutoff", "0.25" } }, metadata, "patch", "fixture" });
    auto patch = juce::ValueTree::fromXml (*juce::parseXML (file));
    scratch.deleteRecursively();
    return patch;
}

juce::ValueTree collectionTree (const juce::String& name, std::initializer_list<juce::ValueTree> patches,
                                const juce::String& instrument = "Tarnex", const juce::String& type = "KORVANE_COLLECTION")
{
    juce::ValueTree root (type);
    root.setProperty (ids::name, name, nullptr);
    root.setProperty (ids::instrument, instrument, nullptr);

    for (const auto& patch : patches)
        root.appendChild (patch.createCopy(), nullptr);

    return root;
}

juce::File writeCollection (const juce::File& file, const juce::ValueTree& tree)
{
    return writeBytes (file, compress (treeBytes (tree)));
}

/** Every file under the folder with its bytes, to see what an import wrote or touched. */
std::map<juce::String, juce::MemoryBlock> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*",
                                                   juce::File::FollowSymlinks::no))
        files[file.getFullPathName()] = fileBytes (file);

    return files;
}

juce::StringArray newFiles (const std::map<juce::String, juce::MemoryBlock>& before, const juce::File& folder)
{
    juce::StringArray added;

    for (const auto& [path, bytes] : snapshot (folder))
        if (before.count (path) == 0)
            added.add (juce::File (path).getFileName());

    added.sort (false);
    return added;
}

struct Counts
{
    int imported = 0, invalid = 0, duplicates = 0;
    bool operator== (const Counts& o) const { return imported == o.imported && invalid == o.invalid && duplicates == o.duplicates; }
};

std::ostream& operator<< (std::ostream& os, const Counts& c)
{
    return os << "{ imported " << c.imported << ", invalid " << c.invalid << ", duplicates " << c.duplicates << " }";
}

/** A library over a factory folder holding "Old Lead" (collection "Factory") and an empty
    user folder. */
struct ImportEnvironment : EarlierPatchEnvironment<>
{
    ImportEnvironment()
    {
        writeFixturePatch (factory, { "Old Lead" });
        user.createDirectory();
        makeManager();
    }

    ErrorFlag import (const juce::File& file, Counts& counts)
    {
        return library().importCollection (file, counts.imported, counts.invalid, counts.duplicates);
    }

    juce::File collectionFile (const juce::ValueTree& tree, const juce::String& fileName = "Set.TxKvCol")
    {
        return writeCollection (root.root().getChildFile ("Downloads").getChildFile (fileName), tree);
    }
};

TEST (EarlierCollectionImport, RefusedFilesGiveTheirCodeAndWriteNothing)
{
    struct Case
    {
        const char* what;
        std::function<juce::File (ImportEnvironment&)> make;
        ErrorFlag expected;
    };

    const auto downloads = [] (ImportEnvironment& env) { return env.root.root().getChildFile ("Downloads"); };
    const auto fresh = collectionTree ("Fresh", { fixtureChild ("New Pad") });

    const std::vector<Case> cases {
        { "a missing file", [&] (auto& env) { return downloads (env).getChildFile ("Missing.TxKvCol"); }, ErrorFlag::unreadable },
        { "an empty file", [&] (auto& env) { return writeBytes (downloads (env).getChildFile ("Empty.TxKvCol"), {}); }, ErrorFlag::unreadable },
        { "a gzip file", [&] (auto& env) {
              juce::MemoryOutputStream out;
              { juce::GZIPCompressorOutputStream gz (out, -1, juce::GZIPCompressorOutputStream::windowBitsGZIP); fresh.writeToStream (gz); }
              return writeBytes (downloads (env).getChildFile ("Gzip.TxKvCol"), out.getMemoryBlock()); }, ErrorFlag::unreadable },
        { "an XML file offered as .cpt2", [&] (auto& env) {
              return writeTextFile (downloads (env).getChildFile ("Old.cpt2"), "<KORVANE_COLLECTION name=\"Old\" instrument=\"Tarnex\"/>"); }, ErrorFlag::unreadable },
        { "a tree of another type", [&] (auto& env) {
              return env.collectionFile (collectionTree ("Fresh", { fixtureChild ("New Pad") }, "Tarnex", "MD_LIB")); }, ErrorFlag::unreadable },
        { "another instrument", [&] (auto& env) {
              return env.collectionFile (collectionTree ("Fresh", { fixtureChild ("New Pad") }, "Dunmoor")); }, ErrorFlag::otherInstrument },
        { "the instrument in other letter case", [&] (auto& env) {
              return env.collectionFile (collectionTree ("Fresh", { fixtureChild ("New Pad") }, "tarnex")); }, ErrorFlag::otherInstrument },
        { "a collection the library has, of new patches", [&] (auto& env) {
              return env.collectionFile (collectionTree ("Factory", { fixtureChild ("New Pad") })); }, ErrorFlag::collectionExists },
        { "another instrument with no user folder", [&] (auto& env) {
              env.library().patchFolders->getReference (1) = juce::File();
              return env.collectionFile (collectionTree ("Fresh", { fixtureChild ("New Pad") }, "Dunmoor")); }, ErrorFlag::otherInstrument },
        { "an empty user folder path", [&] (auto& env) {
              env.library().patchFolders->getReference (1) = juce::File();
              return env.collectionFile (fresh); }, ErrorFlag::noUserFolder },
        { "a missing user folder", [&] (auto& env) {
              env.library().patchFolders->getReference (1) = env.root.root().getChildFile ("Gone");
              return env.collectionFile (fresh); }, ErrorFlag::noUserFolder },
        { "a user folder that is a file", [&] (auto& env) {
              env.library().patchFolders->getReference (1) = writeTextFile (env.root.root().getChildFile ("Plain"), "x");
              return env.collectionFile (fresh); }, ErrorFlag::noUserFolder },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ImportEnvironment env;
        const auto file = c.make (env);
        const auto before = snapshot (env.root.root());

        Counts counts { 1, 2, 3 };
        EXPECT_EQ (env.import (file, counts), c.expected);
        EXPECT_EQ (counts, (Counts { 1, 2, 3 }));
        EXPECT_EQ (snapshot (env.root.root()), before);
    }
}

TEST (EarlierCollectionImport, NewPatchesAreWrittenIntoTheUserFolderAndJoinTheNextRebuild)
{
    ImportEnvironment env;
    const auto pad = fixtureChild ("New Pad", { { "collection", "Fresh" } });
    const auto bass = fixtureChild ("New Bass", { { "collection", "Fresh" }, { "types", "Mono,Wide," } });
    const auto file = env.collectionFile (collectionTree ("Fresh", { pad, bass }));

    Counts counts;
    ASSERT_EQ (env.import (file, counts), ErrorFlag::success);
    EXPECT_EQ (counts, (Counts { 2, 0, 0 }));
    EXPECT_EQ (env.library().failedImportWrites, 0);
    EXPECT_EQ (env.entryNames(), juce::StringArray ({ "Old Lead" })) << "the library waits for a rebuild";

    const auto written = env.user.getChildFile ("New Bass.xml");
    EXPECT_TRUE (KVJuce_UPB_PatchFile::read (written).isEquivalentTo (bass));
    EXPECT_TRUE (KVJuce_UPB_PatchFile::read (env.user.getChildFile ("New Pad.xml")).isEquivalentTo (pad));

    juce::Array<juce::File> found;
    env.library().rebuildFromFolders (nullptr, env.manager->getPatchFolders(), found, {});
    EXPECT_EQ (env.library().findEntry ("New Bass")["types1"].toString(), "Wide");
    EXPECT_EQ (env.library().findEntry ("New Pad")[ids::path].toString(), env.user.getChildFile ("New Pad.xml").getFullPathName());
}

TEST (EarlierCollectionImport, InvalidAndDuplicatePatchesAreCountedNotWritten)
{
    ImportEnvironment env;
    juce::ValueTree wrongRoot ("Patch");
    wrongRoot.copyPropertiesAndChildrenFrom (fixtureChild ("Wrong Root"), nullptr);

    auto badAttribute = fixtureChild ("Bad Attribute");
    badAttribute.getChildWithName (ids::metadata).setProperty ("not a name", "x", nullptr);

    const auto file = env.collectionFile (collectionTree ("Fresh", {
        fixtureChild ("Kept"),
        fixtureChild ("Old Lead", { { "collection", "Fresh" } }),          // another collection's name
        fixtureChild ("Kept", { { "category", "Pad" } }),                // twice in the file
        fixtureChild ("No Timbres", { { "timbres", "-" } }),
        fixtureChild ("No Collection", { { "collection", "" } }),
        fixtureChild ("Foreign", { { "instrument", "Dunmoor" } }),
        wrongRoot,
        badAttribute,
        juce::ValueTree ("patch") }));

    Counts counts { 10, 20, 30 };
    const auto before = snapshot (env.root.root());
    ASSERT_EQ (env.import (file, counts), ErrorFlag::success);
    EXPECT_EQ (counts, (Counts { 11, 26, 32 })) << "the counters are added to";
    EXPECT_EQ (newFiles (before, env.user), juce::StringArray ({ "Kept.xml" }));
    EXPECT_EQ (KVJuce_UPB_PatchFile::read (env.user.getChildFile ("Kept.xml")).getChildWithName (ids::metadata)[ids::category].toString(), "Bass");
}

TEST (EarlierCollectionImport, AnExistingFileIsNeverReplaced)
{
    ImportEnvironment env;
    // Files the library does not list: an unreadable one and a patch of the same name.
    const auto broken = writeTextFile (env.user.getChildFile ("Lead.xml"), "<patch><metadata");
    const auto taken = writeTextFile (env.user.getChildFile ("Lead 2.xml"), "<notes/>");
    const auto brokenBytes = fileBytes (broken), takenBytes = fileBytes (taken);

    const auto lead = fixtureChild ("Lead", { { "collection", "Fresh" } });
    Counts counts;
    ASSERT_EQ (env.import (env.collectionFile (collectionTree ("Fresh", { lead })), counts), ErrorFlag::success);

    EXPECT_EQ (counts, (Counts { 1, 0, 0 }));
    EXPECT_EQ (fileBytes (broken), brokenBytes);
    EXPECT_EQ (fileBytes (taken), takenBytes);
    EXPECT_TRUE (KVJuce_UPB_PatchFile::read (env.user.getChildFile ("Lead 3.xml")).isEquivalentTo (lead));
}

TEST (EarlierCollectionImport, PatchNamesBecomeOneFileNameInsideTheUserFolder)
{
    struct Case
    {
        const char* name;
        const char* fileName;  ///< empty: counted as invalid
    };

    const Case cases[] {
        { "../x", "_x.xml" },
        { "../../outside", "_._outside.xml" },
        { "a\\b", "a_b.xml" },
        { "a/b", "a_b.xml" },
        { "/tmp/evil", "_tmp_evil.xml" },
        { "..", "" },
        { "", "" },
        { " . ", "" },
        { "~home", "~home.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ImportEnvironment env;
        const auto file = env.collectionFile (collectionTree ("Fresh", { fixtureChild (c.name) }));
        const auto before = snapshot (env.root.root());

        Counts counts;
        ASSERT_EQ (env.import (file, counts), ErrorFlag::success);

        const auto expected = juce::String (c.fileName);
        EXPECT_EQ (counts, (Counts { expected.isEmpty() ? 0 : 1, expected.isEmpty() ? 1 : 0, 0 }));
        EXPECT_EQ (newFiles (before, env.user), expected.isEmpty() ? juce::StringArray() : juce::StringArray (expected));

        auto outside = snapshot (env.root.root());
        for (auto it = outside.begin(); it != outside.end();)
            it = juce::File (it->first).isAChildOf (env.user) ? outside.erase (it) : std::next (it);

        auto beforeOutside = before;
        for (auto it = beforeOutside.begin(); it != beforeOutside.end();)
            it = juce::File (it->first).isAChildOf (env.user) ? beforeOutside.erase (it) : std::next (it);

        EXPECT_EQ (outside, beforeOutside);
    }
}

TEST (EarlierCollectionImport, AFailedWriteIsNotCountedAsImported)
{
    ImportEnvironment env;
    int attempts = 0;
    env.library().importWriter = [&] (const juce::ValueTree& patch, const juce::File& target)
    {
        // The second write fails, as on a full or read-only folder.
        return ++attempts != 2 && KVJuce_UPB_PatchFile::write (patch, target);
    };

    const auto file = env.collectionFile (collectionTree ("Fresh", { fixtureChild ("One"), fixtureChild ("Two"), fixtureChild ("Three") }));
    const auto before = snapshot (env.root.root());

    Counts counts;
    ASSERT_EQ (env.import (file, counts), ErrorFlag::success);
    EXPECT_EQ (counts, (Counts { 2, 0, 0 }));
    EXPECT_EQ (env.library().failedImportWrites, 1);
    EXPECT_EQ (newFiles (before, env.user), juce::StringArray ({ "One.xml", "Three.xml" }));

    env.library().importWriter = [] (const juce::ValueTree&, const juce::File&) { return false; };
    counts = {};
    ASSERT_EQ (env.import (env.collectionFile (collectionTree ("Other", { fixtureChild ("Four") }), "Other.TxKvCol"), counts), ErrorFlag::success);
    EXPECT_EQ (counts, (Counts { 0, 0, 0 }));
    EXPECT_EQ (env.library().failedImportWrites, 1) << "each import counts its own failures";
}

/** Mutated collection files, both as raw bytes and as trees packed again with a correct
    checksum so that the tree reader sees the damage: no crash, a known code, and nothing
    written anywhere but as new patch files in the user folder. */
TEST (EarlierCollectionImport, MutatedCollectionFilesAreRefusedOrImportedSafely)
{
    ImportEnvironment env;
    auto sample = collectionTree ("Fresh", { fixtureChild ("../Up"), fixtureChild ("Pad", { { "collection", "Fresh" } }),
                                             fixtureChild ("Old Lead"), fixtureChild ("Bass", { { "types", "Mono,Wide," } }) });
    const auto payload = treeBytes (sample);
    const auto packed = compress (payload);

    const auto target = env.root.root().getChildFile ("Downloads/Fuzz.TxKvCol");
    const auto outsideUser = [&]
    {
        auto files = snapshot (env.root.root());

        for (auto it = files.begin(); it != files.end();)
            it = juce::File (it->first).isAChildOf (env.user) || it->first == target.getFullPathName() ? files.erase (it) : std::next (it);

        return files;
    };

    juce::Random random (3811);
    const auto before = outsideUser();
    std::set<int> codes;

    for (int round = 0; round < 2000; ++round)
    {
        auto bytes = (round % 2 == 0) ? packed : payload;
        auto* data = static_cast<uint8_t*> (bytes.getData());
        const auto edits = 1 + random.nextInt (8);

        for (int e = 0; e < edits; ++e)
        {
            const auto at = static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize())));

            switch (random.nextInt (4))
            {
                case 0:  data[at] = static_cast<uint8_t> (random.nextInt (256)); break;
                case 1:  data[at] ^= static_cast<uint8_t> (1 << random.nextInt (8)); break;
                case 2:  bytes.setSize (at + 1); break;
                default: data[at] = static_cast<uint8_t> (random.nextBool() ? 0xff : 0x00); break;
            }

            data = static_cast<uint8_t*> (bytes.getData());
        }

        writeBytes (target, round % 2 == 0 ? bytes : compress (bytes));

        Counts counts;
        const auto code = env.import (target, counts);
        codes.insert (static_cast<int> (code));
        ASSERT_TRUE (code == ErrorFlag::success || code == ErrorFlag::unreadable || code == ErrorFlag::otherInstrument
                     || code == ErrorFlag::collectionExists) << "round " << round;

        for (const auto& file : env.user.findChildFiles (juce::File::findFilesAndDirectories, true))
        {
            ASSERT_EQ (file.getParentDirectory(), env.user) << file.getFullPathName();
            ASSERT_TRUE (file.hasFileExtension ("xml")) << file.getFullPathName();
        }

        env.user.deleteRecursively();
        env.user.createDirectory();
    }

    EXPECT_EQ (outsideUser(), before);
    EXPECT_GT (codes.count (static_cast<int> (ErrorFlag::success)), 0u) << "some mutations must still be collections";
    EXPECT_GT (codes.count (static_cast<int> (ErrorFlag::unreadable)), 0u);
}

TEST (EarlierCollectionFile, SuffixAndNameFollowTheProductCode)
{
    EXPECT_EQ (KVJuce_UPB_CollectionFile::buildSuffix (KVJuce_UPB_CollectionFile::pluginCode), ".TxKvCol");
    EXPECT_EQ (KVJuce_UPB_CollectionFile::buildSuffix (1234), ".1234Col") << "a four-digit code is used as it is";

    const std::pair<const char*, const char*> names[] {
        { "/home/u/My.Set", "My" }, { "/home/u/My.TxKvCol", "My" }, { "/home/u/Plain", "Plain" },
        { "/home/u/.hidden", ".hidden" }, { "/home/u/a.b.c", "a.b" }, { "/home/u/", "" }, { "Bare.x", "Bare" },
    };

    for (const auto& [path, name] : names)
        EXPECT_EQ (KVJuce_UPB_CollectionFile::nameWithoutExtension (path), juce::String (name)) << path;
}

} // namespace
} // namespace korvane::test
