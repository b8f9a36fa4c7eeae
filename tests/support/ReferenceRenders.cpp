/*
 * Checks audio renders against stored summaries of earlier ones, or stores new summaries when
 * asked. summarise reduces a render to window hashes and a thinned copy of its samples; write and
 * read carry a map of such summaries through a binary file, so both must keep the same field
 * order. compare turns two summaries into a Difference, which withinTolerance judges and describe
 * words for the failure message. expectEveryCaseMatches drives these steps for a table of cases
 * and rates.
 */
#include "ReferenceRenders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace korvane::test::ReferenceRenders
{

namespace
{
constexpr char magic[] = "KGR1";
}

// The float's bits are hashed, not its value, so 0.0 and -0.0 give different hashes. Taking the
// bytes by shifts, lowest first, keeps the result independent of the machine's byte order.
std::uint64_t hashOf (const float* data, size_t count) noexcept
{
    std::uint64_t h = 1469598103934665603ull;

    for (size_t i = 0; i < count; ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, data + i, sizeof bits);

        for (int b = 0; b < 4; ++b)
        {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    }

    return h;
}

// 2500 frames give windows starting at 0, 1024 and 2048, the last hashing only 452 frames (904
// floats), and 105 stored frames, 0 to 2496, which make 210 floats.
Summary summarise (const std::vector<float>& interleaved, int frames)
{
    Summary summary;
    summary.frames = frames;

    for (int start = 0; start < frames; start += windowFrames)
    {
        const auto end = std::min (frames, start + windowFrames);
        summary.windowHashes.push_back (hashOf (interleaved.data() + 2 * start, static_cast<size_t> (2 * (end - start))));
    }

    for (int frame = 0; frame < frames; frame += storedStride)
        for (int channel = 0; channel < 2; ++channel)
            summary.stored.push_back (interleaved[static_cast<size_t> (2 * frame + channel)]);

    return summary;
}

Difference compare (const Summary& expected, const Summary& actual)
{
    Difference d;

    // A window that the actual render lacks counts as different. Windows beyond the expected ones
    // are not looked at, so the caller compares frame counts first.
    for (size_t w = 0; w < expected.windowHashes.size(); ++w)
        if (w >= actual.windowHashes.size() || expected.windowHashes[w] != actual.windowHashes[w])
        {
            d.firstWindow = static_cast<int> (w);
            break;
        }

    double signal = 0.0, residual = 0.0;

    for (size_t i = 0; i < expected.stored.size() && i < actual.stored.size(); ++i)
    {
        const auto e = static_cast<double> (expected.stored[i]);
        const auto diff = static_cast<double> (actual.stored[i]) - e;
        signal += e * e;
        residual += diff * diff;

        // A NaN fails every greater-than test, so non-finite differences are let in explicitly and
        // recorded as infinity, which no later finite one can displace.
        if (std::abs (static_cast<float> (diff)) > d.largest || ! std::isfinite (diff))
        {
            d.largest = std::isfinite (diff) ? std::abs (static_cast<float> (diff)) : INFINITY;
            // The stored floats alternate between the channels: index 51 is stored frame 25, so
            // frame 600, channel 1.
            d.largestFrame = static_cast<int> (i / 2) * storedStride;
            d.largestChannel = static_cast<int> (i % 2);
        }
    }

    // A zero residual keeps the default of -400 dB, since its logarithm would be minus infinity.
    // Any difference from a silent reference gives 400 dB, which fails the -90 dB limit; a
    // residual of 1e-10 of the signal gives -100 dB and passes.
    if (residual > 0.0 || ! std::isfinite (residual))
        d.residualDb = signal > 0.0 ? 10.0 * std::log10 (residual / signal) : 400.0;

    return d;
}

std::string describe (const Difference& d, double rate)
{
    std::ostringstream text;
    const auto start = d.firstWindow * windowFrames;
    text << "renders part in frames [" << start << ", " << start + windowFrames << ") ("
         << 1000.0 * start / rate << " ms); over the stored frames the difference is "
         << d.residualDb << " dB of the signal, largest " << d.largest << " at frame "
         << d.largestFrame << ", channel " << d.largestChannel;
    return text.str();
}

bool withinTolerance (const Difference& d, Tolerance tolerance) noexcept
{
    // The hashes cover every sample, the residual only the stored frames. A NaN residual compares
    // false and so fails.
    return tolerance == Tolerance::bitExact ? d.bitExact() : d.residualDb < belowNinetyDbLimit;
}

bool write (const juce::File& file, const std::map<juce::String, Summary>& references)
{
    juce::MemoryOutputStream out;
    // Only the four letters are written, without the array's terminating zero; with the count they
    // form the 8 bytes read asks for at least.
    out.write (magic, 4);
    out.writeInt (static_cast<int> (references.size()));

    for (const auto& [key, summary] : references)
    {
        out.writeString (key);
        out.writeInt (summary.frames);
        out.writeInt (static_cast<int> (summary.windowHashes.size()));

        for (const auto h : summary.windowHashes)
            out.writeInt64 (static_cast<juce::int64> (h));

        out.writeInt (static_cast<int> (summary.stored.size()));

        for (const auto x : summary.stored)
            out.writeFloat (x);
    }

    return file.replaceWithData (out.getData(), out.getDataSize());
}

std::map<juce::String, Summary> read (const juce::File& file)
{
    std::map<juce::String, Summary> references;
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() < 8 || std::memcmp (data.getData(), magic, 4) != 0)
        return references;

    // The stream refers to the block without copying it, so data must outlive it.
    juce::MemoryInputStream in (data, false);
    in.skipNextBytes (4);
    const auto count = in.readInt();

    for (int i = 0; i < count && ! in.isExhausted(); ++i)
    {
        const auto key = in.readString();
        Summary summary;
        summary.frames = in.readInt();
        // A negative count becomes zero here; cast directly to size_t it would ask for an enormous
        // vector.
        summary.windowHashes.resize (static_cast<size_t> (std::max (0, in.readInt())));

        for (auto& h : summary.windowHashes)
            h = static_cast<std::uint64_t> (in.readInt64());

        summary.stored.resize (static_cast<size_t> (std::max (0, in.readInt())));

        for (auto& x : summary.stored)
            x = in.readFloat();

        references[key] = std::move (summary);
    }

    return references;
}

bool writingRequested (const char* flag)
{
    const auto* value = std::getenv (flag);
    return value != nullptr && std::strcmp (value, "1") == 0;
}

void expectEveryCaseMatches (const juce::File& file, const std::vector<Case>& cases, std::initializer_list<double> rates)
{
    // The rate is cut to a whole number, 44100.0 giving "name @ 44100", so two rates of one case
    // must differ in their whole part. Changing this format orphans the references already stored.
    const auto keyFor = [] (const Case& c, double rate) { return c.name + " @ " + juce::String (static_cast<int> (rate)); };

    if (writingRequested ("KORVANE_WRITE_GOLDEN_RENDERS"))
    {
        std::map<juce::String, Summary> references;

        for (const auto& c : cases)
            for (const auto rate : rates)
            {
                const auto rendered = c.render (rate);
                references[keyFor (c, rate)] = summarise (rendered, static_cast<int> (rendered.size() / 2));
            }

        ASSERT_TRUE (write (file, references));
        // The skip also returns from this function, so new references are never compared with the
        // renders that made them.
        GTEST_SKIP() << "references written to " << file.getFullPathName();
    }

    const auto references = read (file);
    ASSERT_FALSE (references.empty()) << "no reference renders in " << file.getFullPathName();

    std::map<std::uint64_t, juce::String> seen;

    for (const auto& c : cases)
        for (const auto rate : rates)
        {
            const auto key = keyFor (c, rate);
            SCOPED_TRACE (key);
            const auto found = references.find (key);
            ASSERT_NE (found, references.end()) << "no reference for this case";

            const auto rendered = c.render (rate);
            const auto actual = summarise (rendered, static_cast<int> (rendered.size() / 2));
            // Equal frame counts mean equal numbers of windows and stored samples, which compare
            // relies on. A failure here ends the whole table, not just this case.
            ASSERT_EQ (actual.frames, found->second.frames);

            // A silent render would compare equal to a silent reference and prove nothing.
            float peak = 0.0f;

            for (const auto x : rendered)
                peak = std::max (peak, std::abs (x));

            EXPECT_GT (peak, 1.0e-3f) << "the case is silent";

            // Every case must exercise something the others do not.
            const auto [other, isNew] = seen.emplace (hashOf (rendered.data(), rendered.size()), key);
            EXPECT_TRUE (isNew) << "renders the same as " << other->second;

            const auto d = compare (found->second, actual);
            EXPECT_TRUE (withinTolerance (d, c.tolerance)) << describe (d, rate);

            // A render that is not bit-exact leaves its residual in the test report even when it
            // passes, so drift within the tolerance stays visible.
            if (! d.bitExact())
                ::testing::Test::RecordProperty (key.toStdString(), std::to_string (d.residualDb) + " dB");
        }
}

} // namespace korvane::test::ReferenceRenders
