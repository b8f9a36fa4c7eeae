/*
 * Checks saveValueTreeToFile and loadValueTreeFromFile: the round trip, the zlib format on disk,
 * and what happens when saving or loading fails. A failed save must return false and leave what
 * was there before; a failed load must return an invalid tree. Each test works in its own
 * temporary folder, and the fixture's helpers supply a sample tree, its binary form and a zlib
 * wrapper. The damage tests attack two layers in turn: first the compressed bytes, then the tree
 * data inside a correctly compressed stream.
 */
#include "core/files/ValueTreeFile.h"

#include "support/JucePrinters.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

class ValueTreeFileTest : public ::testing::Test
{
protected:
    // Supplies an unused path. The fixture makes a folder there rather than a file, and TearDown
    // has to empty it recursively, since a folder with content cannot be removed by a plain
    // delete.
    juce::TemporaryFile folderHolder;
    juce::File folder;

    void SetUp() override
    {
        folder = folderHolder.getFile();
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Covers the main value types and three levels of nodes, so that a type or level lost in
    // saving shows up in the comparison.
    static juce::ValueTree makeSampleTree()
    {
        juce::ValueTree root ("SETTINGS");
        root.setProperty ("int", 42, nullptr);
        // The cast binds before the shift, so 1 << 40 is computed in 64 bits; the result does not
        // fit an int.
        root.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
        root.setProperty ("double", 0.125, nullptr);
        root.setProperty ("flag", true, nullptr);
        // The literal is split before the e because a hex escape takes in every hex digit that
        // follows, and e is one.
        root.setProperty ("text", juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f" "e")), nullptr);

        juce::Array<juce::var> list;
        list.add (1);
        list.add ("two");
        root.setProperty ("list", list, nullptr);

        // The block starts with a zero byte and its length is passed explicitly, so code that
        // treats it as text would cut it to nothing.
        const char blob[] = { 0, 1, 2, 3, (char) 0xff };
        root.setProperty ("blob", juce::var (juce::MemoryBlock (blob, sizeof (blob))), nullptr);

        for (const auto* name : { "first", "second", "third" })
        {
            juce::ValueTree child ("ITEM");
            child.setProperty ("name", name, nullptr);
            child.appendChild (juce::ValueTree ("LEAF").setProperty ("depth", 2, nullptr), nullptr);
            root.appendChild (child, nullptr);
        }

        return root;
    }

    // Wraps raw bytes in a zlib stream at the default level (-1). It gives the expected file size
    // in one test and a correct frame around forged data in another.
    static juce::MemoryBlock zlibOf (const juce::MemoryBlock& raw)
    {
        juce::MemoryOutputStream out;
        {
            // The inner scope destroys the compressor before out is read, so the stream is
            // complete by then.
            juce::GZIPCompressorOutputStream compressor (out, -1);
            if (raw.getSize() > 0)
                compressor.write (raw.getData(), raw.getSize());
            compressor.flush();
        }
        return out.getMemoryBlock();
    }

    static juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }
};

TEST_F (ValueTreeFileTest, RoundTripKeepsTypesPropertiesAndChildOrder)
{
    const auto tree = makeSampleTree();
    const auto file = folder.getChildFile ("settings.bin");

    ASSERT_TRUE (korvane::saveValueTreeToFile (tree, file));
    const auto loaded = korvane::loadValueTreeFromFile (file);

    ASSERT_TRUE (loaded.isValid());
    EXPECT_TRUE (loaded.isEquivalentTo (tree));
    // Values of different types can compare equal in a juce::var, 42 and 42.0 for one, so
    // equivalence alone would not show a changed type.
    EXPECT_TRUE (loaded["int"].isInt());
    EXPECT_TRUE (loaded["int64"].isInt64());
    EXPECT_TRUE (loaded["double"].isDouble());
    EXPECT_TRUE (loaded["flag"].isBool());
    EXPECT_TRUE (loaded["list"].isArray());
    EXPECT_TRUE (loaded["blob"].isBinaryData());
    ASSERT_EQ (loaded.getNumChildren(), 3);
    EXPECT_EQ (loaded.getChild (0)["name"].toString(), "first");
    EXPECT_EQ (loaded.getChild (2)["name"].toString(), "third");

    // The caller owns an independent copy.
    EXPECT_NE (loaded, tree);
}

TEST_F (ValueTreeFileTest, FileIsZlibStreamOfBinaryTreeForm)
{
    const auto tree = makeSampleTree();
    const auto file = folder.getChildFile ("settings.bin");
    ASSERT_TRUE (korvane::saveValueTreeToFile (tree, file));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // A zlib stream spends two bytes on its header and four on its closing check, so more than six
    // means there is compressed data between them.
    ASSERT_GT (bytes.getSize(), 6u);
    // The usual zlib header for deflate at the default level. The casts matter where char is
    // signed: 0x9C would otherwise compare as a negative number.
    EXPECT_EQ ((juce::uint8) bytes[0], 0x78);
    EXPECT_EQ ((juce::uint8) bytes[1], 0x9C);

    // Any zlib reader gets JUCE's plain binary tree form back.
    juce::MemoryInputStream source (bytes, false);
    juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryOutputStream inflated;
    inflated.writeFromInputStream (inflater, -1);
    EXPECT_EQ (inflated.getMemoryBlock(), bytesOf (tree));
}

TEST_F (ValueTreeFileTest, SaveCreatesMissingParentFolders)
{
    const auto file = folder.getChildFile ("a/b/c/settings.bin");
    ASSERT_FALSE (file.getParentDirectory().exists());

    EXPECT_TRUE (korvane::saveValueTreeToFile (makeSampleTree(), file));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (korvane::loadValueTreeFromFile (file).isEquivalentTo (makeSampleTree()));
}

TEST_F (ValueTreeFileTest, SmallerTreeOverLargerFileLeavesOnlyTheNewStream)
{
    const auto file = folder.getChildFile ("settings.bin");
    // The fixed seed gives the same junk in each run.
    juce::Random random (7);
    juce::MemoryBlock junk (100000);
    random.fillBitsRandomly (junk.getData(), junk.getSize());
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));

    const juce::ValueTree small ("SMALL");
    ASSERT_TRUE (korvane::saveValueTreeToFile (small, file));

    // An exact size shows that nothing of the 100000 old bytes is left behind the new stream. It
    // also ties the saver to the same compression level as zlibOf.
    EXPECT_EQ (file.getSize(), (juce::int64) zlibOf (bytesOf (small)).getSize());
    EXPECT_TRUE (korvane::loadValueTreeFromFile (file).isEquivalentTo (small));
    // No temporary file is left beside the target.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (ValueTreeFileTest, FailedSaveReturnsFalseAndKeepsExistingData)
{
    const auto tree = makeSampleTree();

    // The target is a folder holding a file: it must stay a folder with its content.
    const auto folderTarget = folder.getChildFile ("isFolder");
    ASSERT_TRUE (folderTarget.createDirectory().wasOk());
    const auto inside = folderTarget.getChildFile ("keep.txt");
    ASSERT_TRUE (inside.replaceWithText ("keep"));
    EXPECT_FALSE (korvane::saveValueTreeToFile (tree, folderTarget));
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (inside.loadFileAsString(), "keep");

    // An empty folder target is not replaced either.
    const auto emptyFolder = folder.getChildFile ("emptyFolder");
    ASSERT_TRUE (emptyFolder.createDirectory().wasOk());
    EXPECT_FALSE (korvane::saveValueTreeToFile (tree, emptyFolder));
    EXPECT_TRUE (emptyFolder.isDirectory());

    // The parent "folder" is a plain file, so nothing can be created under it.
    const auto plainFile = folder.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("plain"));
    EXPECT_FALSE (korvane::saveValueTreeToFile (tree, plainFile.getChildFile ("settings.bin")));
    EXPECT_EQ (plainFile.loadFileAsString(), "plain");

    // A default File has an empty path, so there is nowhere to save to.
    EXPECT_FALSE (korvane::saveValueTreeToFile (tree, juce::File()));
}

TEST_F (ValueTreeFileTest, SaveIntoUnwritableFolderKeepsOldFile)
{
    const auto sub = folder.getChildFile ("locked");
    ASSERT_TRUE (sub.createDirectory().wasOk());
    const auto file = sub.getChildFile ("settings.bin");
    const juce::ValueTree old ("OLD");
    ASSERT_TRUE (korvane::saveValueTreeToFile (old, file));

    ASSERT_TRUE (sub.setReadOnly (true));
    const auto probe = sub.getChildFile ("probe");
    // Some users, such as root, may write despite the read-only mark. Trying to create a file
    // shows whether the mark has any effect here.
    const bool permissionsApply = ! probe.create().wasOk();
    probe.deleteFile();

    if (! permissionsApply)
    {
        // Writing is allowed again before the skip, because TearDown still has to delete the
        // folder.
        sub.setReadOnly (false);
        GTEST_SKIP() << "folder permissions are not enforced for this user";
    }

    EXPECT_FALSE (korvane::saveValueTreeToFile (makeSampleTree(), file));
    // Restored before the next check, so that a failure there cannot leave a folder that TearDown
    // is unable to clear.
    sub.setReadOnly (false);
    EXPECT_TRUE (korvane::loadValueTreeFromFile (file).isEquivalentTo (old));
}

TEST_F (ValueTreeFileTest, WriteCutShortKeepsOldFile)
{
    const auto file = folder.getChildFile ("settings.bin");
    const juce::ValueTree old ("OLD");
    ASSERT_TRUE (korvane::saveValueTreeToFile (old, file));
    const auto oldSize = file.getSize();

    // Random property values barely compress, so the new stream is far larger than the limit.
    juce::ValueTree big ("BIG");
    juce::Random random (7);
    for (int i = 0; i < 200; ++i)
        big.setProperty (juce::Identifier ("p" + juce::String (i)), juce::String::toHexString (random.nextInt64()), nullptr);

    bool saved = true;
    {
        // The limit lives for the save alone, so the checks below run outside its scope. It sits
        // above the old size, which lets the write begin and then fail partway.
        korvane::test::ScopedFileSizeLimit limit (static_cast<rlim_t> (oldSize + 64));
        saved = korvane::saveValueTreeToFile (big, file);
    }

    EXPECT_FALSE (saved);
    EXPECT_TRUE (korvane::loadValueTreeFromFile (file).isEquivalentTo (old));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left behind";
}

TEST_F (ValueTreeFileTest, UnreadablePathsGiveInvalidTree)
{
    const auto plainText = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (plainText.replaceWithText ("this is not a value tree, just some words\n"));
    const auto empty = folder.getChildFile ("empty.bin");
    ASSERT_TRUE (empty.create().wasOk());

    // Covers paths that cannot be opened as a file as well as files that open but hold no zlib
    // stream.
    const struct { const char* what; juce::File file; } cases[] = {
        { "folder", folder },
        { "empty path", juce::File() },
        { "missing file", folder.getChildFile ("missing.bin") },
        { "plain text", plainText },
        { "empty file", empty },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (korvane::loadValueTreeFromFile (c.file).isValid()) << c.what;
}

TEST_F (ValueTreeFileTest, DamagedFilesGiveInvalidTree)
{
    const auto good = folder.getChildFile ("good.bin");
    ASSERT_TRUE (korvane::saveValueTreeToFile (makeSampleTree(), good));
    juce::MemoryBlock original;
    ASSERT_TRUE (good.loadFileAsData (original));
    const auto size = original.getSize();

    using Damage = std::function<void (juce::MemoryBlock&)>;
    const auto truncateTo = [] (size_t n) { return Damage ([n] (juce::MemoryBlock& b) { b.setSize (n); }); };
    const auto flipBit = [] (size_t index, int bit)
    {
        // XOR with a single set bit changes exactly one bit of the stream and leaves its length
        // alone.
        return Damage ([index, bit] (juce::MemoryBlock& b) { b[index] = (char) (b[index] ^ (1 << bit)); });
    };

    // The last four bytes are the zlib check, so size - 4 removes it whole, size - 1 hits it and
    // size - 6 still lies in the deflate data. The header case turns 0x9C into 0x9D, and the two
    // header bytes, read as one number, are then no longer a multiple of 31.
    const struct { const char* what; Damage damage; } cases[] = {
        { "header only", truncateTo (2) },
        { "half the stream", truncateTo (size / 2) },
        { "trailer cut off", truncateTo (size - 4) },
        { "last byte missing", truncateTo (size - 1) },
        { "header bit", flipBit (1, 0) },
        { "early deflate bit", flipBit (3, 2) },
        { "middle deflate bit", flipBit (size / 2, 5) },
        { "late deflate bit", flipBit (size - 6, 7) },
        { "check bit", flipBit (size - 1, 0) },
        { "trailing junk", [] (juce::MemoryBlock& b) { b.append ("junk", 4); } },
    };

    for (const auto& c : cases)
    {
        // A fresh copy per case keeps one kind of damage from adding to the next.
        auto bytes = original;
        c.damage (bytes);
        const auto file = folder.getChildFile ("damaged.bin");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_FALSE (korvane::loadValueTreeFromFile (file).isValid()) << c.what;
    }
}

// Files whose zlib check is correct but whose tree data is forged or cut short must still be
// refused cleanly, without huge allocations, long loops or deep recursion.
TEST_F (ValueTreeFileTest, ForgedTreeDataInsideValidStreamGivesInvalidTree)
{
    // The forged blocks follow JUCE's binary form: node name, property count, the properties,
    // child count, the children. A property is a name, a byte length and a value that starts with
    // a type byte.
    const auto compressedInt = [] (juce::MemoryOutputStream& out, int v) { out.writeCompressedInt (v); };

    const auto hugePropertyCount = [&]
    {
        juce::MemoryOutputStream out;
        out.writeString ("T");
        // Claims 2147483647 properties and then ends, so a loader that reserves or loops by the
        // count alone would be in trouble.
        compressedInt (out, 0x7fffffff);
        return out.getMemoryBlock();
    }();

    const auto hugeChildCount = [&]
    {
        juce::MemoryOutputStream out;
        out.writeString ("T");
        compressedInt (out, 0);
        compressedInt (out, 0x7fffffff);
        return out.getMemoryBlock();
    }();

    const auto hugeBinaryLength = [&]
    {
        juce::MemoryOutputStream out;
        out.writeString ("T");
        compressedInt (out, 1);
        out.writeString ("p");
        // The value claims 0x7fffffff bytes, yet just two bytes follow in the whole block.
        compressedInt (out, 0x7fffffff);
        out.writeByte (8);
        compressedInt (out, 0);
        return out.getMemoryBlock();
    }();

    const auto hugeArrayCount = [&]
    {
        juce::MemoryOutputStream out;
        out.writeString ("T");
        compressedInt (out, 1);
        out.writeString ("p");
        // Six is the true length: one type byte plus the five bytes that 0x7fffffff takes as a
        // compressed int. The false number is the element count inside the value, so checking the
        // length is not enough.
        compressedInt (out, 6);
        out.writeByte (7);
        compressedInt (out, 0x7fffffff);
        compressedInt (out, 0);
        return out.getMemoryBlock();
    }();

    const auto deepNesting = [&]
    {
        juce::MemoryOutputStream out;
        // Each node holds one child, 200000 levels down, and the last promised child is absent. A
        // reader that recurses per level without a limit could run out of stack.
        for (int i = 0; i < 200000; ++i)
        {
            out.writeString ("T");
            compressedInt (out, 0);
            compressedInt (out, 1);
        }
        return out.getMemoryBlock();
    }();

    const auto negativeCount = [&]
    {
        juce::MemoryOutputStream out;
        out.writeString ("T");
        // A loop up to -3 runs zero times, so without a check of the sign this would pass for a
        // valid empty node.
        compressedInt (out, -3);
        compressedInt (out, 0);
        return out.getMemoryBlock();
    }();

    auto fullTree = bytesOf (makeSampleTree());
    auto cutTree = fullTree;
    cutTree.setSize (fullTree.getSize() - 3);
    auto treeWithTail = fullTree;
    // The length is given because the tail is two zero bytes, which a string length would count as
    // none. The tree before them is whole, so refusing this case requires noticing unread data.
    treeWithTail.append ("\0\0", 2);

    const struct { const char* what; juce::MemoryBlock raw; } cases[] = {
        { "huge property count", hugePropertyCount },
        { "huge child count", hugeChildCount },
        { "huge binary length", hugeBinaryLength },
        { "huge array count", hugeArrayCount },
        { "deep nesting", deepNesting },
        { "negative count", negativeCount },
        { "tree cut short", cutTree },
        { "bytes after the tree", treeWithTail },
        { "no data", juce::MemoryBlock() },
    };

    for (const auto& c : cases)
    {
        // The zlib check is computed over the forged bytes and therefore matches; the refusal has
        // to come from reading the tree.
        const auto bytes = zlibOf (c.raw);
        const auto file = folder.getChildFile ("forged.bin");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_FALSE (korvane::loadValueTreeFromFile (file).isValid()) << c.what;
    }

    // The same framing around the intact tree loads, so the cases above fail for their damage.
    const auto bytes = zlibOf (fullTree);
    const auto file = folder.getChildFile ("intact.bin");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_TRUE (korvane::loadValueTreeFromFile (file).isEquivalentTo (makeSampleTree()));
}

} // namespace
