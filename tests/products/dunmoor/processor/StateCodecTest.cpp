/*
 * Checks the blob that the state codec writes and reads: four magic bytes, a little-endian text
 * length, one line of XML, then a zero byte. One sample tree feeds the tests. The first pins the
 * layout and the round trip, the next two alter a good blob or wrap other text in a good header to
 * see what is refused and what is tolerated, and the last feeds in randomly damaged and shortened
 * blobs.
 */
#include "dunmoor/processor/StateCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{

juce::ValueTree sampleState()
{
    juce::ValueTree state ("STATE");
    juce::ValueTree meta ("metadata");
    // The two escaped bytes are one UTF-8 character, so the round trip also covers text outside
    // ASCII.
    meta.setProperty ("name", juce::String (juce::CharPointer_UTF8 ("Spider B\xc3\xbf" "tes")), nullptr);
    meta.setProperty ("path", "/tmp/x.xml", nullptr);
    state.appendChild (meta, nullptr);
    juce::ValueTree params ("parameter_data");
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "Volume", nullptr);
    param.setProperty ("value", 0.25, nullptr);
    params.appendChild (param, nullptr);
    state.appendChild (params, nullptr);
    return state;
}

TEST (StateCodec, BlobLayout)
{
    juce::MemoryBlock blob;
    Dunmoor::StateCodec::write (sampleState(), blob);

    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*> (blob.getData());
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The 9 bytes not counted are 4 of magic, 4 of length and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), static_cast<juce::uint32> (blob.getSize() - 9));
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (blob.getSize() - 9));
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto back = Dunmoor::StateCodec::read (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_TRUE (back.isEquivalentTo (sampleState()));
}

TEST (StateCodec, RefusesEverythingButAStateBlob)
{
    juce::MemoryBlock good;
    Dunmoor::StateCodec::write (sampleState(), good);

    // Overwrites just bytes 4 to 7 of a copy, so the magic and the text stay good and the length
    // alone can cause the refusal.
    const auto withLength = [&] (juce::uint32 length)
    {
        auto blob = good;
        const auto le = juce::ByteOrder::swapIfBigEndian (length);
        blob.copyFrom (&le, 4, 4);
        return blob;
    };
    // Puts a correct magic, length and closing zero around the text, so a refusal has to come from
    // the text itself.
    const auto withText = [] (const char* text)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (static_cast<int> (Dunmoor::StateCodec::magic));
        out.writeInt (static_cast<int> (std::strlen (text)));
        out.write (text, std::strlen (text));
        out.writeByte (0);
        return blob;
    };

    juce::MemoryBlock eightBytes (good.getData(), 8);
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'W';
    // 5000 elements are opened and none is closed, so this text is malformed as well as deep.
    juce::String deep;
    for (int i = 0; i < 5000; ++i) deep << "<a>";

    struct Case { const char* what; juce::MemoryBlock blob; };
    const Case cases[] = {
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "length 0", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "patch root", withText ("<?xml version=\"1.0\"?><patch/>") },
        { "not xml", withText ("hello there") },
        { "invalid utf-8", withText ("<STATE name=\"\xff\xfe\"/>") },
        { "deep nesting", withText (deep.toRawUTF8()) },
        { "cut in the middle", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (Dunmoor::StateCodec::read (c.blob.getData(), static_cast<int> (c.blob.getSize())).isValid());
    }

    EXPECT_FALSE (Dunmoor::StateCodec::read (nullptr, 100).isValid());
}

TEST (StateCodec, LengthBeyondTheDataParsesWhatIsThere)
{
    juce::MemoryBlock blob;
    Dunmoor::StateCodec::write (sampleState(), blob);
    // The largest positive 32-bit length is tolerated, unlike 0x80000000 above, which is negative
    // when taken as signed.
    const auto huge = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (0x7fffffff));
    blob.copyFrom (&huge, 4, 4);

    const auto back = Dunmoor::StateCodec::read (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_TRUE (back.isEquivalentTo (sampleState()));
}

TEST (StateCodec, MutatedBlobsNeverCrash)
{
    juce::MemoryBlock good;
    Dunmoor::StateCodec::write (sampleState(), good);
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random (1234);

    for (int iteration = 0; iteration < 3000; ++iteration)
    {
        auto blob = good;
        auto* bytes = static_cast<unsigned char*> (blob.getData());
        const auto flips = 1 + random() % 8;

        // An index can come up twice or receive the value it already had, so fewer bytes than
        // flips may change.
        for (unsigned f = 0; f < flips; ++f)
            bytes[random() % blob.getSize()] = static_cast<unsigned char> (random());

        // The + 1 lets the size run from 0 up to and including the whole blob.
        const auto size = static_cast<int> (random() % (blob.getSize() + 1));
        const auto tree = Dunmoor::StateCodec::read (blob.getData(), size);

        // Damage may leave readable XML, so a valid tree is allowed as long as its root type is
        // still STATE.
        if (tree.isValid())
        {
            EXPECT_TRUE (tree.hasType ("STATE"));
        }
    }
}

} // namespace
