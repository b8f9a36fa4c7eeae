/*
 * Runs rigs of four voices and a shared stage through blocks, and checks both the offsets that
 * macros put on parameter bindings and the values those bindings then deliver. Edits and host
 * values enter through the processor, and runBlocks carries them to the voices, so checks on
 * delivered values come after it. Amounts are limited when they are mapped, which is why the order
 * of setting a host value and mapping it matters. The later tests cover targets that take no
 * offset, the shared binding, and how offsets return to zero.
 */
#include "MacroTestRig.h"

#include "core/macros/MacroTreeIds.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using Rig = korvane::test::MacroRig<>;

// The members left out of a case's initialiser stay 0, so a case only spells out the voices that
// carry aftertouch or velocity.
struct VoiceTerms
{
    float aftertouchDepth = 0.0f, aftertouchValue = 0.0f, velocityDepth = 0.0f, velocityValue = 0.0f;
};

struct OffsetCase
{
    const char* name;
    float macroValue;
    float amount;
    std::array<VoiceTerms, Rig::numVoices> terms;
    std::array<float, Rig::numVoices> expectedOffsets;
};

// The offset is amount x (macro value + aftertouch depth x value + velocity depth x value). For
// "velocity in voice 1" that is 0.4 x (0.5 + 0.25 x 0.8) = 0.28. The sum isn't held at 1: the
// negative case reaches -0.2 x (1 + 1) = -0.4 in voice 2.
TEST (MacroOffsets, EachVoiceAddsItsOwnAftertouchAndVelocityTerms)
{
    const OffsetCase cases[] = {
        { "macro alone",              0.5f,  0.4f, {},                                        { 0.2f, 0.2f, 0.2f, 0.2f } },
        { "aftertouch in voice 3",    0.5f,  0.4f, { { {}, {}, {}, { 0.5f, 1.0f, 0.0f, 0.0f } } }, { 0.2f, 0.2f, 0.2f, 0.4f } },
        { "velocity in voice 1",      0.5f,  0.4f, { { {}, { 0.0f, 0.0f, 0.25f, 0.8f } } },        { 0.2f, 0.28f, 0.2f, 0.2f } },
        { "both terms in voice 0",    0.25f, 0.5f, { { { 0.5f, 0.5f, 0.5f, 1.0f } } },            { 0.5f, 0.125f, 0.125f, 0.125f } },
        { "negative amount",          1.0f, -0.2f, { { {}, {}, { 1.0f, 1.0f, 0.0f, 0.0f } } },    { -0.2f, -0.2f, -0.4f, -0.2f } },
        { "macro at 0, terms only",   0.0f,  0.8f, { { {}, {}, {}, { 0.5f, 0.5f, 0.0f, 0.0f } } }, { 0.0f, 0.0f, 0.0f, 0.2f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        // "cutoff" rests at 0.2 normalised, which leaves room from -0.2 to 0.8. The amounts in the
        // table stay within that, so they are stored unchanged.
        rig.map ("macro1", "cutoff", c.amount);
        rig.processor.setNormalised ("macro1", c.macroValue);
        // Lets the mapping and the macro value reach the voices first, so that applyMappings below
        // has both to work with.
        rig.runBlocks();

        // The modulation stage writes the terms on the audio thread and re-applies.
        for (int v = 0; v < Rig::numVoices; ++v)
        {
            auto& macro = rig.voice (v).macro1;
            const auto& t = c.terms[static_cast<size_t> (v)];
            macro.aftertouchDepth = t.aftertouchDepth;
            macro.aftertouchValue = t.aftertouchValue;
            macro.velocityDepth = t.velocityDepth;
            macro.velocityValue = t.velocityValue;
            // Writing the four fields alone moves no offset; this call works it out again from the
            // new terms.
            macro.applyMappings();
        }

        rig.runBlocks();

        for (int v = 0; v < Rig::numVoices; ++v)
        {
            const float expected = c.expectedOffsets[static_cast<size_t> (v)];
            EXPECT_NEAR (rig.voice (v).cutoff.macroOffset, expected, 1.0e-6f) << "voice " << v;

            // The binding delivers host value (0.2 normalised) plus offset, in host units.
            EXPECT_NEAR (rig.voice (v).cutoffValue, 10.0f * juce::jlimit (0.0f, 1.0f, 0.2f + expected), 1.0e-4f) << "voice " << v;
        }
    }
}

struct ClampCase
{
    const char* name;
    float hostBefore;
    float amount;
    float macroValue;
    float hostAfter;
    float expectedDelivered;   // cutoff, 0..10
};

TEST (MacroOffsets, TheBindingClampsHostValuePlusOffsetToTheRange)
{
    // The last case gives 0.7 + 0.8 x 0.5 = 1.1, which is clamped to 1 and delivered as 10.
    const ClampCase cases[] = {
        { "inside the range",               0.5f,  0.3f, 1.0f, 0.5f, 8.0f },
        { "host moves up past the top",     0.5f,  0.3f, 1.0f, 0.9f, 10.0f },
        { "host moves down past the bottom", 0.5f, -0.4f, 1.0f, 0.1f, 0.0f },
        { "half the macro, then host moves", 0.2f,  0.8f, 0.5f, 0.7f, 10.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        // The host value is set before mapping so that the amount fits the room at that point.
        // Moving the host afterwards leaves the stored amount alone, and this is how the sum gets
        // past the range: 0.9 + 0.3 at the top, 0.1 - 0.4 at the bottom.
        rig.processor.setNormalised ("cutoff", c.hostBefore);
        rig.map ("macro1", "cutoff", c.amount);
        rig.processor.setNormalised ("macro1", c.macroValue);
        rig.runBlocks();
        rig.processor.setNormalised ("cutoff", c.hostAfter);
        rig.runBlocks();

        for (int v = 0; v < Rig::numVoices; ++v)
            EXPECT_NEAR (rig.voice (v).cutoffValue, c.expectedDelivered, 1.0e-4f) << "voice " << v;

        // The offset lives in the binding only. Were it written back to the parameter, the host
        // would see its own setting drift.
        EXPECT_NEAR (rig.processor.state.getParameter ("cutoff")->getValue(), c.hostAfter, 1.0e-6f)
            << "the host parameter keeps its own value";
    }
}

TEST (MacroOffsets, TargetsThatCannotBeOffsetAreSkipped)
{
    Rig rig;
    rig.map ("macro1", "mode", 0.5f);       // static bindings take no offset
    rig.map ("macro1", "unbound", 0.5f);    // no binding registered
    rig.map ("macro1", "drive", 0.5f);      // registered by voices 0 and 1 only
    rig.map ("macro1", "cutoff", 0.5f);
    rig.processor.setNormalised ("macro1", 1.0f);
    rig.runBlocks();
    // Normalised 2/3 on the 0..3 range is 2. Moving the host while the macro is fully up would
    // expose any offset added to the static binding.
    rig.processor.setNormalised ("mode", 2.0f / 3.0f);
    rig.runBlocks();

    for (int v = 0; v < Rig::numVoices; ++v)
    {
        EXPECT_NEAR (rig.voice (v).cutoff.macroOffset, 0.5f, 1.0e-6f);
        EXPECT_FLOAT_EQ (rig.voice (v).modeValue, 2.0f) << "the static binding delivers the host value alone";
    }

    EXPECT_NEAR (rig.voice (0).drive.macroOffset, 0.5f, 1.0e-6f);
    EXPECT_NEAR (rig.voice (1).drive.macroOffset, 0.5f, 1.0e-6f);
    // Voices 2 and 3 own a drive member too, but never register it, so no macro reaches it and its
    // offset keeps the initial 0.
    EXPECT_EQ (rig.voice (2).drive.macroOffset, 0.0f);
    EXPECT_EQ (rig.voice (3).drive.macroOffset, 0.0f);
}

TEST (MacroOffsets, ALockedTargetKeepsItsValueWhileItsOffsetFollows)
{
    Rig rig;
    rig.map ("macro1", "cutoff", 0.5f);
    // Settles the mapping before the lock goes on, so that only the macro's move happens while the
    // parameter is locked.
    rig.runBlocks();
    dynamic_cast<korvane::ProcessorParameterBase*> (rig.processor.state.getParameter ("cutoff"))->locked.store (true);

    rig.processor.setNormalised ("macro1", 1.0f);
    rig.runBlocks();

    EXPECT_NEAR (rig.voice (2).cutoff.macroOffset, 0.5f, 1.0e-6f);
    // 2 is the default host value. With the 0.5 offset applied, the binding would have delivered
    // 7.
    EXPECT_FLOAT_EQ (rig.voice (2).cutoffValue, 2.0f);
}

TEST (MacroOffsets, ASharedBindingFollowsVoiceZeroWithoutPerVoiceTerms)
{
    // Whatever order the voices apply in, and whatever aftertouch or velocity they carry, the
    // single binding of a shared stage gets macro value x amount.
    const std::vector<std::vector<int>> orders = { { 0, 1, 2, 3 }, { 3, 2, 1, 0 }, { 0, 3 }, { 2, 0, 1 } };

    for (const auto& order : orders)
    {
        Rig rig;
        rig.map ("macro1", "mix", 0.4f);
        rig.processor.setNormalised ("macro1", 0.5f);
        rig.runBlocks();
        ASSERT_NEAR (rig.shared.mix.macroOffset, 0.2f, 1.0e-6f);

        for (int v = 0; v < Rig::numVoices; ++v)
        {
            auto& macro = rig.voice (v).macro1;
            // Every voice gets a non-zero term, voice 0 included. If voice 0's own terms counted,
            // the offset would be 0.4 x (0.5 + 0.1) = 0.24 instead of 0.2.
            macro.aftertouchDepth = 0.5f;
            macro.aftertouchValue = 0.25f * static_cast<float> (v);
            macro.velocityDepth = 1.0f;
            macro.velocityValue = 0.1f * static_cast<float> (v + 1);
        }

        for (int v : order)
        {
            rig.voice (v).macro1.applyMappings();
            // Checked after each voice, not just at the end, because a wrong write by one voice
            // could be hidden by a later one from voice 0.
            EXPECT_NEAR (rig.shared.mix.macroOffset, 0.2f, 1.0e-6f) << "after voice " << v;
        }

        rig.runBlocks();
        // The default 0.5 plus the offset 0.2.
        EXPECT_NEAR (rig.shared.mixValue, 0.7f, 1.0e-5f);
    }

    // Other voices never write the shared binding, even when voice 0 is silent on it.
    Rig rig;
    rig.map ("macro1", "mix", 0.4f);
    rig.voice (0).macro1.setParameterOffset ("mix", 0.1f);
    // Comes after voice 0 on purpose: if the last writer won, the offset would be 0.3.
    rig.voice (3).macro1.setParameterOffset ("mix", 0.3f);
    EXPECT_NEAR (rig.shared.mix.macroOffset, 0.1f, 1.0e-6f);
}

// A plain function pointer is enough, as the lambdas in the table capture nothing and get the rig
// as an argument.
struct RemovalCase
{
    const char* name;
    void (*remove) (Rig&);
};

TEST (MacroOffsets, RemovingAMappingReturnsEveryOffsetToZero)
{
    const RemovalCase cases[] = {
        { "removeMapping", [] (Rig& rig) { rig.processor.macro ("macro1").removeMapping ("cutoff"); } },
        { "clearMappings", [] (Rig& rig) { rig.processor.macro ("macro1").clearMappings(); } },
        { "undo of the mapping", [] (Rig& rig) { while (rig.processor.undoManager.undo()) {} } },
        { "state without it", [] (Rig& rig)
          {
              juce::ValueTree data (korvane::MacroTreeIds::macroData);
              // The empty macro1 child is what clears the mappings; a macro that the state lacks
              // altogether keeps the ones it has.
              data.appendChild (juce::ValueTree ("macro1"), nullptr);
              rig.manager.setState (data);
          } },
        { "tree redirected", [] (Rig& rig) { rig.processor.macro ("macro1").mappings = juce::ValueTree ("macro1"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.map ("macro1", "cutoff", 0.5f);
        rig.map ("macro1", "mix", 0.4f);
        rig.processor.setNormalised ("macro1", 1.0f);
        rig.runBlocks();
        // Makes sure there is an offset to clear, or the zero checks below would prove nothing.
        ASSERT_NEAR (rig.voice (1).cutoff.macroOffset, 0.5f, 1.0e-6f);

        c.remove (rig);
        rig.runBlocks();

        for (int v = 0; v < Rig::numVoices; ++v)
        {
            EXPECT_EQ (rig.voice (v).cutoff.macroOffset, 0.0f) << "voice " << v;
            EXPECT_NEAR (rig.voice (v).cutoffValue, 2.0f, 1.0e-4f) << "voice " << v;
        }

        // removeMapping takes out "cutoff" alone, so "mix" is still mapped in that case and its
        // offset isn't expected to be 0. The other routes drop both.
        if (! rig.processor.macro ("macro1").getMapping ("mix").isValid())
        {
            EXPECT_EQ (rig.shared.mix.macroOffset, 0.0f);
        }
    }
}

TEST (MacroOffsets, MappingChangesBeforeTheAudioSideCatchesUpAllArrive)
{
    // Several quick edits between two blocks: the audio side sees only the last copy, yet the
    // mapping removed in between is still cleared.
    Rig rig;
    rig.map ("macro1", "cutoff", 0.5f);
    rig.processor.setNormalised ("macro1", 1.0f);
    rig.runBlocks();

    auto& macro = rig.processor.macro ("macro1");
    // No block runs between these edits. The final tree no longer mentions "cutoff", so the audio
    // side can't learn from it alone that an offset has to be cleared.
    macro.removeMapping ("cutoff");
    rig.map ("macro1", "drive", 0.3f);
    macro.setMappingAmount ("drive", 0.2f);
    rig.runBlocks();

    for (int v = 0; v < Rig::numVoices; ++v)
        EXPECT_EQ (rig.voice (v).cutoff.macroOffset, 0.0f) << "voice " << v;

    EXPECT_NEAR (rig.voice (0).drive.macroOffset, 0.2f, 1.0e-6f);
    EXPECT_NEAR (rig.voice (1).drive.macroOffset, 0.2f, 1.0e-6f);
}

TEST (MacroOffsets, TwoMacrosOnDifferentParametersKeepTheirOwnOffsets)
{
    Rig rig;
    rig.map ("macro1", "cutoff", 0.5f);
    rig.map ("macro2", "drive", -0.5f);
    rig.processor.setNormalised ("macro1", 0.5f);
    rig.processor.setNormalised ("macro2", 1.0f);
    rig.runBlocks();

    rig.processor.macro ("macro2").removeMapping ("drive");
    rig.runBlocks();

    // Removing macro2's mapping must leave macro1's offset of 0.5 x 0.5 in place.
    EXPECT_NEAR (rig.voice (0).cutoff.macroOffset, 0.25f, 1.0e-6f);
    EXPECT_EQ (rig.voice (0).drive.macroOffset, 0.0f);
}

} // namespace
