#include "products/tarnex/parameters/LayoutFixture.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/patches/LockLists.h"
#include "tarnex/patches/PatchManager.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Tarnex;

namespace
{
namespace ID = Tarnex::ParameterIDs;
namespace Locks = Tarnex::LockLists;

/** Tarnex's parameters, a patch manager over them and a patch folder of its own. */
struct PatchRig
{
    PatchRig()
    {
        folder.createDirectory();
    }

    juce::AudioProcessorValueTreeState& state() { return layout.processor.state; }

    /** A patch that gives every parameter a value other than its current one. */
    juce::ValueTree patchMovingEverything()
    {
        juce::ValueTree patch ("patch");
        juce::ValueTree data ("parameter_data");

        for (auto* p : layout.processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto& range = ranged->getNormalisableRange();

            for (const float to : { 0.7f, 0.3f, 1.0f, 0.0f })
            {
                const float value = range.convertFrom0to1 (to);

                if (std::abs (range.convertTo0to1 (range.snapToLegalValue (value)) - ranged->getValue()) > 1.0e-4f)
                {
                    data.appendChild (param (ranged->getParameterID(), value), nullptr);
                    break;
                }
            }
        }

        patch.appendChild (data, nullptr);
        return patch;
    }

    static juce::ValueTree param (const juce::String& id, const juce::var& value)
    {
        return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
    }

    static juce::ValueTree patchOf (std::initializer_list<juce::ValueTree> params)
    {
        juce::ValueTree patch ("patch");
        juce::ValueTree data ("parameter_data");

        for (const auto& p : params)
            data.appendChild (p, nullptr);

        patch.appendChild (data, nullptr);
        return patch;
    }

    float normalised (const juce::String& id) { return state().getParameter (id)->getValue(); }

    korvane::test::ScopedDataRoot root;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarnex-patches-" + juce::Uuid().toString());
    tarnex::test::LayoutFixture layout;
    Tarn_PatchManager manager { state(), { folder }, { folder }, folder.getChildFile ("props.xml"),
                                folder.getChildFile ("UPB_md_lib.xml") };

    ~PatchRig() { folder.deleteRecursively(); }
};

TEST (TarnexLockLists, LockedListsKeepTheirParametersAndTheirSubParametersWhenAPatchLoads)
{
    struct Case
    {
        const char* name;
        std::function<juce::StringArray()> list;
        juce::StringArray stillLoaded;
    };

    const Case cases[] = {
        { "reverb", Locks::reverbLock, { ID::ReverbPredelay, ID::VCFFreq } },
        { "delay", Locks::delayLock, { ID::DelayPPMode, ID::DelayTimeSync, ID::DelaySync } },
        { "distortion", Locks::distortionLock, { ID::ReverbMix } },
        { "bend range", Locks::bendRangeLock, { ID::Portamento } },
        { "note", Locks::noteLock, { ID::stepVelocityIds[0] } },
        { "velocity", Locks::velocityLock, { ID::stepNoteIds[3] } },
        { "sequencer", Locks::sequencerLock, { ID::SequencerRandomiseKey, ID::DelayAmount } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PatchRig rig;
        const auto guarded = Locks::guardedParameters (c.list(), rig.state());
        ASSERT_FALSE (guarded.isEmpty());

        std::map<juce::String, float> before;
        for (auto* p : guarded)
            before[p->getParameterID()] = p->getValue();

        std::map<juce::String, float> others;
        for (const auto& id : c.stillLoaded)
            others[id] = rig.normalised (id);

        Locks::setLocked (c.list(), rig.state(), true);
        rig.manager.loadPatchFromTree (rig.patchMovingEverything());

        for (auto* p : guarded)
            EXPECT_EQ (p->getValue(), before[p->getParameterID()]) << p->getParameterID() << " is locked";

        for (const auto& id : c.stillLoaded)
            EXPECT_NE (rig.normalised (id), others[id]) << id << " is not in the list";

        // Unlocked, the same patch reaches them.
        Locks::setLocked (c.list(), rig.state(), false);
        rig.manager.loadPatchFromTree (rig.patchMovingEverything());
        const auto changed = std::count_if (guarded.begin(), guarded.end(),
                                            [&] (auto* p) { return p->getValue() != before[p->getParameterID()]; });
        EXPECT_EQ (changed, guarded.size() - (c.list().contains (ID::Record) ? 1 : 0));
    }
}

TEST (TarnexLockLists, ADestinationGuardsItsFourteenSubParametersAndUnknownIdsAreSkipped)
{
    PatchRig rig;
    const auto guarded = Locks::guardedParameters (Locks::reverbLock(), rig.state());

    juce::StringArray ids;
    for (auto* p : guarded)
        ids.add (p->getParameterID());

    for (const auto& suffix : ID::xmodSuffixes)
        EXPECT_TRUE (ids.contains (ID::ReverbDamping + suffix)) << suffix;

    EXPECT_TRUE (ids.contains (ID::ReverbState));
    EXPECT_FALSE (ids.contains ("ReverbModFreq"));
    EXPECT_FALSE (ids.contains (ID::ReverbPredelay));
    EXPECT_EQ (Locks::sequencerLock().size(), 41);
}

TEST (TarnexPatchManager, PatchValuesAreSnappedCheckedAndRecordIsNeverLoaded)
{
    struct Case
    {
        const char* id;
        juce::var value;
        float expected;   // in the parameter's own units; NaN: unchanged
    };

    const float unchanged = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "SequencerLength", 40.0, 16.0f },
        { "SequencerLength", -3.0, 1.0f },
        { "BendRange", 7.4, 7.0f },
        { "Record", 1.0, 0.0f },
        { "VCFResonance", "nan", unchanged },
        { "VCFResonance", std::numeric_limits<double>::infinity(), unchanged },
        { "NoSuchParameter", 1.0, unchanged },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " = " << c.value.toString());
        PatchRig rig;
        const auto* parameter = rig.state().getParameter (c.id);
        const float before = parameter != nullptr ? rig.normalised (c.id) : 0.0f;

        rig.manager.loadPatchFromTree (PatchRig::patchOf ({ PatchRig::param (c.id, c.value) }));

        if (parameter == nullptr)
            continue;

        if (std::isnan (c.expected))
            EXPECT_EQ (rig.normalised (c.id), before);
        else
            EXPECT_FLOAT_EQ (rig.layout.processor.plain (c.id), c.expected);
    }
}

TEST (TarnexPatchManager, AFileThatDoesNotParseLeavesParametersAndTheCurrentPath)
{
    PatchRig rig;
    const auto good = rig.folder.getChildFile ("Good.xml");
    const auto patch = PatchRig::patchOf ({ PatchRig::param (ID::BendRange, 12.0) });
    ASSERT_TRUE (good.replaceWithText (patch.toXmlString()));
    rig.manager.loadPatchFile (good.getFullPathName());
    ASSERT_EQ (rig.manager.getCurrentPatchFile(), good.getFullPathName());

    const auto broken = rig.folder.getChildFile ("Broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<patch><parameter_data><PARAM id=\"BendRange\" value=\"3\""));

    for (const auto& path : { broken.getFullPathName(), rig.folder.getChildFile ("Missing.xml").getFullPathName(), juce::String() })
    {
        SCOPED_TRACE (path);
        rig.manager.loadPatchFile (path);
        EXPECT_EQ (rig.manager.getCurrentPatchFile(), good.getFullPathName());
        EXPECT_FLOAT_EQ (rig.layout.processor.plain (ID::BendRange), 12.0f);
    }
}

} // namespace
