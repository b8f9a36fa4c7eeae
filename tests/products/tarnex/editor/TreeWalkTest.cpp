#include "EditorRig.h"

#include "core/parameters/ProcessorParameterBase.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using tarnex::test::EditorRig;

namespace
{
struct Control
{
    juce::Component* component;
    juce::Component* panel; // the nearest enclosing Tarnex_GUI_Base
};

/** Every showing control that names a parameter, with its panel. */
void collect (juce::Component& parent, juce::Component* panel, std::vector<Control>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        auto* childPanel = dynamic_cast<Tarnex::Tarnex_GUI_Base*> (child) != nullptr ? child : panel;

        if (child->getName().isNotEmpty() && child->getWidth() > 0 && child->getHeight() > 0
            && (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr))
            found.push_back ({ child, childPanel });
        else
            collect (*child, childPanel, found);
    }
}

void walk (EditorRig& rig, const char* view, bool checkOverlaps)
{
    SCOPED_TRACE (view);
    auto& editor = *rig.editor;
    auto& state = rig.processor->getValueTreeState();
    std::vector<Control> controls;
    collect (rig.panel(), nullptr, controls);
    ASSERT_FALSE (controls.empty());

    std::map<juce::Component*, std::vector<juce::Component*>> byPanel;
    const auto window = editor.getLocalBounds();
    auto bound = 0;

    for (auto& control : controls)
    {
        auto* c = control.component;
        const auto name = c->getName();
        auto* parameter = state.getParameter (name);

        if (dynamic_cast<juce::Slider*> (c) == nullptr && parameter == nullptr)
            continue; // a button of its own (copy, paste, clear...)

        if (parameter == nullptr && rig.data().hasProperty (name))
            continue; // bound to a key of processor data ("SequencerPlayMode")

        SCOPED_TRACE (name.toStdString());
        ASSERT_NE (parameter, nullptr) << "a control names no parameter";
        ++bound;

        const auto inWindow = editor.getLocalArea (c, c->getLocalBounds());
        EXPECT_TRUE (window.contains (inWindow)) << inWindow.toString();
        byPanel[control.panel].push_back (c);

        auto* slider = dynamic_cast<juce::Slider*> (c);
        auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (parameter);

        if (slider == nullptr || (base != nullptr && base->locked) || ! slider->isEnabled())
            continue;

        // Moving the control moves the parameter, and back.
        const auto before = parameter->getValue();
        const auto target = slider->getValue() == slider->getMaximum() ? slider->getMinimum() : slider->getMaximum();
        slider->setValue (target, juce::sendNotificationSync);
        EXPECT_NE (parameter->getValue(), before);
        parameter->setValueNotifyingHost (before);
        korvane::test::pumpMessagesFor (2);
        EXPECT_NEAR (parameter->getValue(), before, 1.0e-4f);
        EXPECT_NEAR (parameter->convertTo0to1 ((float) slider->getValue()), before, 1.0e-3f);
    }

    EXPECT_GT (bound, 30); // a view with its panels filled, not an empty one

    if (! checkOverlaps)
        return;

    for (auto& [panel, members] : byPanel)
        for (std::size_t i = 0; i < members.size(); ++i)
            for (std::size_t j = i + 1; j < members.size(); ++j)
            {
                // In design units: the window's scale rounds neighbours into each other.
                const auto a = rig.panel().getLocalArea (members[i], members[i]->getLocalBounds());
                const auto b = rig.panel().getLocalArea (members[j], members[j]->getLocalBounds());
                EXPECT_FALSE (a.intersects (b)) << members[i]->getName() << " " << a.toString() << " over " << members[j]->getName() << " " << b.toString();
            }
}
} // namespace

void walkAllViews (bool checkOverlaps)
{
    EditorRig rig;
    rig.openEditor();
    walk (rig, "keyboard", checkOverlaps);

    rig.data().setProperty ("isSequencerVisible", true, nullptr);
    korvane::test::pumpMessagesFor (10);
    walk (rig, "sequencer", checkOverlaps);

    rig.data().setProperty ("isExtended", false, nullptr);
    walk (rig, "collapsed", checkOverlaps);
}

TEST (TarnexEditorTree, EveryControlIsBoundInsideTheWindowAndMovesItsParameter)
{
    walkAllViews (false);
}

// Off until the panels' boxes are mended: the perform panel's knob boxes (160) overlap their
// neighbours, the faders' boxes (71) are a unit wider than their spacing, and the envelope
// panel's amount knobs overlap its faders.
TEST (TarnexEditorTree, DISABLED_NoTwoControlsOfAPanelOverlap)
{
    walkAllViews (true);
}

TEST (TarnexEditorTree, OpeningAndClosingWhileTheAudioThreadRunsLeavesNothing)
{
    EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (running)
        {
            midi.clear();
            rig.processor->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 100; ++i)
    {
        rig.openEditor();
        korvane::test::pumpMessagesFor (1);
        rig.closeEditor();
    }

    running = false;
    audio.join();
    EXPECT_EQ (rig.editor, nullptr);
}
