/*
 * Damages copies of two valid containers at random and checks that CPTFile either rejects each one
 * with an Exception or reads it correctly. The expected bytes are taken from the mutated buffer
 * itself, at the offset and size the reader reports, so no second parser is needed. One Mutator
 * supplies both the damage and the random chunk sizes and seeks of the reading part. Adding or
 * removing a single draw therefore changes every later iteration.
 */
#include "ContainerTestSupport.h"

#include <algorithm>
#include <memory>
#include <random>

namespace korvane::kvl::test
{
namespace
{
// Random mutations of valid containers: the reader may accept a mutated file or throw a
// korvane::kvl::Exception, but whatever it accepts it must read faithfully from the file.
// Fixed seed and iteration count, so a failure reproduces.
constexpr std::uint32_t fuzzSeed = 0x5EED1106u;
constexpr int iterations = 2000;

std::vector<Bytes> baseContainers()
{
    std::vector<Bytes> bases;

    {
        ContainerWriter w;
        w.setInfo ("images");
        const auto knobs = w.addFolder ("Knobs");
        w.addFile ("Knobs/knob-white.png", pattern (9000), knobs);
        const auto small = w.addFolder ("Knobs/Small", knobs);
        w.addFile ("Knobs/Small/tiny.png", pattern (10, 5), small);
        w.addFile ("readme.txt", juce::MemoryBlock ("one\ntwo\n", 8));
        bases.push_back (build (w));
    }
    {
        // Index records straddling the block boundary at 8192.
        ContainerWriter w;
        w.setInfo (juce::String::repeatedString ("x", 4050));
        const auto folder = w.addFolder ("A folder");
        // Sizes run from 0 to 3500 in steps of 700, so the first file is an empty entry, and the
        // seed gives each file different bytes.
        for (int i = 0; i < 6; ++i)
            w.addFile ("A folder/file" + juce::String (i) + ".bin", pattern ((size_t) (700 * i), (unsigned) i), folder);
        bases.push_back (build (w));
    }

    return bases;
}

struct Mutator
{
    std::mt19937 random { fuzzSeed };

    // Gives 0 to n - 1. For n == 0 it returns 0 without drawing a number, which avoids a division
    // by zero.
    std::uint32_t below (std::uint64_t n) { return n == 0 ? 0 : (std::uint32_t) (random() % n); }

    // Applies one to three operations in place. indexEnd is where the file data of the undamaged
    // base begins. The loop ends early once a truncation has emptied the buffer, since the other
    // operations need at least one byte.
    void mutate (Bytes& bytes, std::size_t indexEnd)
    {
        const int operations = 1 + (int) below (3);

        for (int op = 0; op < operations && ! bytes.empty(); ++op)
        {
            // Most damage goes where the reader's own fields are.
            const auto fieldPosition = [&] {
                // Both bounds are clamped so that the range is never empty and never leaves the
                // buffer, even after a truncation. With 100 bytes left, start is 99 and end is
                // 100, so only the last byte can be picked.
                const auto start = std::min<std::size_t> (4096, bytes.size() - 1);
                const auto end = std::max (start + 1, std::min (indexEnd, bytes.size()));
                return below (5) == 0 ? below (bytes.size()) : start + below (end - start);
            };

            switch (below (5))
            {
                case 0: // bit flips
                    for (int i = 0, n = 1 + (int) below (4); i < n; ++i)
                        bytes[fieldPosition()] ^= (std::uint8_t) (1u << below (8));
                    break;

                case 1: // truncation
                    // The new length is below the old one, so this always removes at least one
                    // byte and may remove all of them.
                    bytes.resize (below (bytes.size()));
                    break;

                case 2: // a forged length, count or offset
                {
                    // Mostly values at the edges of a 32-bit field: the largest signed number, the
                    // two that turn negative when read as signed, the file size and one less, and
                    // multiples of the block size.
                    const std::uint32_t values[] = { 0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, (std::uint32_t) bytes.size(),
                                                     (std::uint32_t) bytes.size() - 1, 4096, 8192, (std::uint32_t) random() };
                    const auto at = fieldPosition();
                    // The position may be among the last three bytes, where four no longer fit;
                    // the operation then does nothing.
                    if (at + 4 <= bytes.size())
                        putU32 (bytes, at, values[below (std::size (values))]);
                    break;
                }

                case 3: // the mode byte
                    bytes[0] = (std::uint8_t) below (3);
                    break;

                default: // trailing junk
                    for (int i = 0, n = (int) below (64); i < n; ++i)
                        bytes.push_back ((std::uint8_t) random());
                    break;
            }
        }
    }
};

// The name must be one of the file's own entries, because the search result is used without a
// check. Damage can give two entries the same name, and a lookup by name is expected to find the
// first of them.
const CPTFile::Entry& firstNamed (const CPTFile& file, const juce::String& name)
{
    const auto& entries = file.getEntries();
    return *std::find_if (entries.begin(), entries.end(), [&] (const auto& e) { return e.name == name; });
}

TEST_F (ContainerTest, MutatedContainersGiveCleanResultsOrKvlExceptions)
{
    const auto bases = baseContainers();
    std::vector<std::size_t> indexEnds;

    for (const auto& base : bases)
    {
        writeFile (containerFile(), base);
        CPTFile file (containerFile().getFullPathName());
        // The lowest offset of any file with content marks the end of the index. Empty files have
        // no data to mark it with.
        std::size_t end = base.size();
        for (const auto& e : file.getEntries())
            if (! e.isDirectory && e.size > 0)
                end = std::min (end, (std::size_t) e.offset);
        indexEnds.push_back (end);
    }

    Mutator mutator;
    int opened = 0, rejected = 0;

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        const auto which = (std::size_t) iteration % bases.size();
        auto bytes = bases[which];
        mutator.mutate (bytes, indexEnds[which]);
        writeFile (containerFile(), bytes);

        SCOPED_TRACE (iteration);

        try
        {
            CPTFile file (containerFile().getFullPathName());
            ++opened;

            for (const auto& entry : file.getEntries())
            {
                const auto& e = firstNamed (file, entry.name);
                ASSERT_TRUE (file.exists (e.name));
                // Has to hold before the comparison below, whose iterators would otherwise run
                // past the end of the buffer.
                ASSERT_LE (e.offset + e.size, (std::int64_t) bytes.size());

                std::vector<juce::String> children;
                file.listDirectory (e.name, children);
                ASSERT_LE (children.size(), file.getEntries().size());

                std::unique_ptr<Input> input (file.openInput (e.name));
                ASSERT_NE (input, nullptr);
                ASSERT_EQ (input->getSize(), (std::uint32_t) e.size);

                // Read in random chunks; every read must make progress.
                Bytes got;
                std::uint8_t buffer[5000];
                for (int reads = 0; ! input->isExhausted(); ++reads)
                {
                    // Each read must return at least one byte, so an entry of e.size bytes needs
                    // at most that many reads. This keeps the loop finite.
                    ASSERT_LE (reads, e.size);
                    const int n = input->read (buffer, 1 + (int) mutator.below (sizeof (buffer)));
                    ASSERT_GT (n, 0);
                    got.insert (got.end(), buffer, buffer + n);
                }

                ASSERT_TRUE (std::equal (got.begin(), got.end(), bytes.begin() + e.offset, bytes.begin() + e.offset + e.size));

                // The offset can be any 32-bit value, negative ones included, yet the position
                // must stay within the entry.
                input->seek ((int) mutator.random(), (int) mutator.below (3));
                ASSERT_LE (input->getPosition(), input->getSize());
                char line[64];
                input->readLine (line, (int) sizeof (line));
            }

            // Extraction runs in 80 of the 2000 iterations, if the file opens. As 25 is odd, these
            // alternate between the two bases.
            if (iteration % 25 == 0)
            {
                for (const auto& entry : file.getEntries())
                {
                    if (entry.isDirectory)
                        continue;

                    const auto path = file.extractToFile (entry.name);

                    // An empty path is a valid outcome, since the damaged name may be one that
                    // extraction refuses.
                    if (path.isNotEmpty())
                    {
                        const auto& e = firstNamed (file, entry.name);
                        juce::MemoryBlock copy;
                        ASSERT_TRUE (juce::File (path).isAChildOf (tempFolder)) << path;
                        ASSERT_TRUE (juce::File (path).loadFileAsData (copy));
                        ASSERT_TRUE (std::equal (bytes.begin() + e.offset, bytes.begin() + e.offset + e.size,
                                                 static_cast<const std::uint8_t*> (copy.getData()),
                                                 static_cast<const std::uint8_t*> (copy.getData()) + copy.getSize()));
                    }
                    break;
                }
            }
        }
        catch (const Exception& e)
        {
            ++rejected;
            ASSERT_TRUE (e.message.isNotEmpty());
        }
        catch (const std::exception& e)
        {
            FAIL() << "unexpected exception: " << e.what();
        }
        catch (...)
        {
            FAIL() << "unexpected exception";
        }
    }

    // Both outcomes must be well represented, or the mutations are not exercising the reader.
    EXPECT_GT (opened, iterations / 10);
    // Each count has to be above 200. A file that opens and throws later is counted in both.
    EXPECT_GT (rejected, iterations / 10);
}
} // namespace
} // namespace korvane::kvl::test
