/*
 * Exercises the controller map manager from start-up to live use: which map it loads, what it
 * refuses to restore, and when controller messages reach a parameter. Each test writes layout or
 * properties files under a scoped data root first and creates the manager afterwards, because the
 * loaded map is checked straight after construction. Messages are then judged by the normalised
 * value of FilterFrequency in a small parameter-only processor.
 */
#include "dunmoor/midi/MidiCCManager.h"

#include "core/files/ValueTreeFile.h"
#include "framework/core/midi/TestParameters.h"
#include "support/JucePrinters.h"
#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using korvane::test::ParameterHolder;

// Builds a one-mapping tree that serves both as a default layout file and as the saved map inside
// the properties file. The learn flag is a parameter so that tests can store it as true and check
// that loading drops it.
juce::ValueTree mapTree (const juce::String& name, int filterCc, bool learn)
{
    juce::ValueTree tree ("MIDICC");
    tree.setProperty ("instrument", "Dunmoor", nullptr);
    tree.setProperty ("name", name, nullptr);
    tree.setProperty ("learn", learn, nullptr);
    juce::ValueTree mapping ("MAPPING");
    mapping.setProperty ("id", "FilterFrequency", nullptr);
    mapping.setProperty ("cc", filterCc, nullptr);
    tree.appendChild (mapping, nullptr);
    return tree;
}

class DunmoorMidiCCManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<Dunmoor::MidiCCManager> create (const juce::String& propsPath,
                                                    juce::PluginHostType::HostType host = juce::PluginHostType::UnknownHost)
    {
        // Every manager in a test is bound to the same processor state, so parameter values carry
        // over from one manager to the next.
        return std::make_unique<Dunmoor::MidiCCManager> (processor.state, propsPath, "FilterFrequency", host);
    }

    juce::File layoutFolder() const { return dataRoot.root().getChildFile ("common/Korvane/Dunmoor/CC"); }

    // Must stay declared before props, whose initialiser calls dataRoot.root(); members are
    // initialised in declaration order.
    korvane::test::ScopedDataRoot dataRoot;
    ParameterHolder processor;
    juce::File props = dataRoot.root().getChildFile ("user/Korvane/Dunmoor/Data/props.korvane");
};

TEST_F (DunmoorMidiCCManagerTest, StartsEmptyWithoutDefaultLayoutOrSavedMap)
{
    // None of these leads to a saved map: among them are a file that was not created, a directory
    // and a relative path. Each must give the same empty map, still labelled with instrument and
    // parameter.
    const juce::String paths[] = { {}, props.getFullPathName(), dataRoot.root().getFullPathName(), "not/absolute" };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        const auto manager = create (path);
        const auto map = manager->getMap();
        EXPECT_EQ (map.getNumChildren(), 0);
        EXPECT_EQ (map["instrument"].toString(), juce::String ("Dunmoor"));
        EXPECT_EQ (map["param"].toString(), juce::String ("FilterFrequency"));
        EXPECT_FALSE (map.hasProperty ("learn"));
        EXPECT_EQ (manager->getLayoutFolder(), layoutFolder());
    }
}

TEST_F (DunmoorMidiCCManagerTest, TheSavedMapWinsOverTheDefaultLayoutAndNeverRestoresLearning)
{
    // Stored with learn set to true, so the first block also proves that a default layout cannot
    // switch learning on.
    ASSERT_TRUE (korvane::saveValueTreeToFile (mapTree ("Brellin Map", 20, true), layoutFolder().getChildFile ("Brellin.kvcc")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (mapTree ("Other", 30, false), layoutFolder().getChildFile ("Other.kvcc")));

    {
        const auto manager = create (props.getFullPathName());
        // Two layouts are listed, but the mapping comes from Brellin (20), not from Other (30).
        EXPECT_EQ (manager->getMappedController ("FilterFrequency"), 20);
        EXPECT_EQ (manager->getMap()["name"].toString(), juce::String ("Brellin Map"));
        EXPECT_EQ (manager->getLayouts().getNumChildren(), 2);
        EXPECT_FALSE (manager->getMap().hasProperty ("learn"));
        EXPECT_FALSE (manager->isLearning());
    }

    // The map is the second child, after a user node, so it has to be found among siblings.
    // Controller 40 differs from both layouts' 20 and 30, which makes the source of the loaded map
    // plain.
    juce::ValueTree saved ("props");
    saved.appendChild (juce::ValueTree ("user"), nullptr);
    saved.appendChild (mapTree ("Mine", 40, true), nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (saved, props));

    const auto manager = create (props.getFullPathName());
    EXPECT_EQ (manager->getMappedController ("FilterFrequency"), 40);
    EXPECT_FALSE (manager->getMap().hasProperty ("learn"));
    EXPECT_FALSE (manager->isLearning());
    EXPECT_FALSE (manager->isTimerRunning());

    // The restored map is live: its binding applies, and learning still works on it.
    manager->handleControllerMessage (1, 40, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("FilterFrequency"), 1.0f);

    // A juce::ValueTree is a handle to shared data, so setting the property on the returned tree
    // changes the manager's own map.
    manager->getMap().setProperty ("learn", true, nullptr);
    EXPECT_TRUE (manager->isLearning());
}

TEST_F (DunmoorMidiCCManagerTest, ACorruptPropertiesFileFallsBackToTheDefaultLayout)
{
    ASSERT_TRUE (korvane::saveValueTreeToFile (mapTree ("Brellin Map", 20, false), layoutFolder().getChildFile ("Brellin.kvcc")));
    ASSERT_TRUE (props.create().wasOk());
    // The file exists but holds no readable tree, which must count as having no saved map rather
    // than leave the manager empty.
    ASSERT_TRUE (props.replaceWithText ("garbage"));

    const auto manager = create (props.getFullPathName());
    EXPECT_EQ (manager->getMappedController ("FilterFrequency"), 20);
}

TEST_F (DunmoorMidiCCManagerTest, LogicIgnoresControllersUntilTheFirstRender)
{
    struct Case
    {
        juce::PluginHostType::HostType host;
        bool rendered;
        bool applies;
    };

    // Only the Logic host without a render blocks the message; the other two hosts apply it even
    // though nothing has been rendered.
    const Case cases[] = {
        { juce::PluginHostType::AppleLogic, false, false },
        { juce::PluginHostType::AppleLogic, true, true },
        { juce::PluginHostType::UnknownHost, false, true },
        { juce::PluginHostType::SteinbergCubase10, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "host " << static_cast<int> (c.host) << ", rendered " << c.rendered);
        const auto manager = create ({}, c.host);
        manager->addMapping (74);
        manager->renderedOnce = c.rendered;
        // The processor outlives each loop pass, so a 1.0 left by an earlier case is cleared here.
        // The 1000 Hz default would not do either, since it is about 0.049 normalised and an
        // ignored message is expected to leave exactly 0.
        processor.state.getParameter ("FilterFrequency")->setValueNotifyingHost (0.0f);

        manager->handleControllerMessage (1, 74, 127);
        EXPECT_FLOAT_EQ (processor.normalised ("FilterFrequency"), c.applies ? 1.0f : 0.0f);
    }
}

} // namespace
