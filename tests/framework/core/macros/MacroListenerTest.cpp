/*
 * Checks what a listener tied to one parameter id reports while the mapping tree it is attached to
 * is edited, replaced or changed from another thread. RecordingListener stores each callback as an
 * amount and a mapped flag, and expectReports compares the full sequence, so an extra report fails
 * just as a missing one does. The first two tests never pump messages, so they also require that
 * edits on the test's own thread are reported without waiting for the queue.
 */
#include "MacroTestRig.h"

#include "core/macros/MacroListener.h"
#include "core/macros/MacroTreeIds.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{

using Report = std::pair<float, bool>;

// The callback captures this, so an instance must stay where it was constructed; a copy or move
// would keep writing to the old object.
struct RecordingListener
{
    explicit RecordingListener (const juce::String& id)
    {
        listener.parameterId = id;
        listener.callback = [this] (float amount, bool mapped) { reports.emplace_back (amount, mapped); };
    }

    korvane::MacroListener listener;
    std::vector<Report> reports;
};

void expectReports (const std::vector<Report>& actual, const std::vector<Report>& expected)
{
    // ASSERT leaves this helper on a size mismatch, which keeps the loop from indexing past the
    // end of actual.
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].first, expected[i].first, 1.0e-6f) << "report " << i;
        EXPECT_EQ (actual[i].second, expected[i].second) << "report " << i;
    }
}

TEST (MacroListener, ReportsAttachAddAmountChangesAndRemovalOfItsOwnMapping)
{
    korvane::test::MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro = processor.macro ("macro1");
    macro.addMapping ("cutoff");   // another parameter's mapping: never reported

    RecordingListener mix ("mix");
    mix.listener.attachToMacro (macro.mappings);

    macro.addMapping ("mix");
    macro.setMappingAmount ("mix", 0.25f);
    macro.setMappingAmount ("cutoff", 0.5f);
    macro.setMappingAmount ("mix", -0.125f);
    macro.removeMapping ("cutoff");
    macro.removeMapping ("mix");

    expectReports (mix.reports, {
        { 0.0f, false },      // attached, not mapped
        { 0.0f, true },       // mapping added
        { 0.25f, true },
        { -0.125f, true },
        { 0.0f, true },       // removeMapping zeroes the amount first
        { 0.0f, false },      // then removes it
    });
}

TEST (MacroListener, AttachingAndRedirectingReadTheCurrentMapping)
{
    korvane::test::MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro = processor.macro ("macro2");
    macro.addMapping ("drive");
    macro.setMappingAmount ("drive", 0.375f);

    RecordingListener drive ("drive");
    drive.listener.attachToMacro (macro.mappings);

    juce::ValueTree replacement ("macro2");
    replacement.appendChild (juce::ValueTree (korvane::MacroTreeIds::mapping,
                                              { { korvane::MacroTreeIds::id, "drive" }, { korvane::MacroTreeIds::amount, -0.5 } }),
                             nullptr);
    // Assigning to mappings points the same ValueTree object at other data. JUCE announces that
    // only to listeners registered on this very object.
    macro.mappings = replacement;
    macro.mappings = juce::ValueTree ("macro2");

    expectReports (drive.reports, { { 0.375f, true }, { -0.5f, true }, { 0.0f, false } });
}

TEST (MacroListener, AChangeOffTheMessageThreadIsReportedOnIt)
{
    juce::ValueTree macroTree ("macro1");
    RecordingListener mix ("mix");
    mix.listener.attachToMacro (macroTree);
    // Attaching has already reported the unmapped state, so drop it; otherwise the emptiness check
    // below would fail.
    mix.reports.clear();

    std::thread other ([&macroTree]
    {
        macroTree.appendChild (juce::ValueTree (korvane::MacroTreeIds::mapping,
                                                { { korvane::MacroTreeIds::id, "mix" }, { korvane::MacroTreeIds::amount, 0.5 } }),
                               nullptr);
    });
    other.join();

    EXPECT_TRUE (mix.reports.empty()) << "nothing is reported on the other thread";

    // Delivery needs this thread to pump the queue. The limit of 200 rounds makes a lost report
    // fail the test instead of hanging it.
    for (int i = 0; i < 200 && mix.reports.empty(); ++i)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }

    expectReports (mix.reports, { { 0.5f, true } });
}

} // namespace
