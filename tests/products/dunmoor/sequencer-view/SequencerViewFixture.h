/*
 * Sets up a processor and its sequencer view for tests, with short ways into both. A test calls
 * openView first, since editor() and column() go through the view pointer, which is null until
 * then. Input goes to parameters through setPlain or straight into the state tree, and the outcome
 * is read back from the tree or the widgets. Key state is a process-wide JUCE static, so the
 * destructor clears it for the next test.
 */
#pragma once

#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/sequencer-view/SequencerControls.h"
#include "dunmoor/sequencer-view/StepEditor.h"

#include "GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/AllocationCounter.h"
#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace dunmoor_test
{

/** A processor whose sequencer state starts from its defaults, and its sequencer view built
    at the design size. */
class SequencerViewTest : public testing::Test
{
protected:
    SequencerViewTest()
    {
        for (auto* p : static_cast<juce::AudioProcessor&> (processor).getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }

    ~SequencerViewTest() override
    {
        juce::ModifierKeys::currentModifiers = {};
        view.reset();
    }

    /** The view in sequencer mode, so the step editor is uncovered. */
    Dunmoor::Components::Sequencer& openView (int mode = 2)
    {
        setPlain ("SequencerArpSeqMode", (float) mode);
        // Assigning builds the new view before the old one is destroyed, so a test that must not
        // have two at once calls view.reset() first.
        view = std::make_unique<Dunmoor::Components::Sequencer> (processor.parameters, processor.perInstanceSettings, &stage());
        view->setBounds (0, 0, 1942, 518);
        view->setVisible (true);
        korvane::test::pumpMessagesFor (5);
        return *view;
    }

    Dunmoor::Stages::SequencerStage& stage() { return processor.getSynthesiser().getSequencerStage(); }
    juce::ValueTree& tree() { return stage().getState(); }
    juce::ValueTree& instance() { return processor.perInstanceSettings; }
    Dunmoor::Components::Sequencer::Editor& editor() { return view->getEditor(); }
    // Steps count from 1 here and in the property names, columns from 0: step 3 is
    // getColumns()[2].
    Dunmoor::Components::Sequencer::StepColumn& column (int step) { return *editor().getColumns()[step - 1]; }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeStateRef().getParameter (id); }
    float plain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void setPlain (const juce::String& id, float v) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); }

    // A missing property reads as 0, so a test for absence needs hasProperty.
    int intAt (const juce::String& key) { return (int) tree()[juce::Identifier (key)]; }
    double numberAt (const juce::String& key) { return (double) tree()[juce::Identifier (key)]; }

    static juce::MouseEvent mouse (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   juce::Point<float> down = { -1.0f, -1.0f })
    {
        // A negative down.x means no press point was given; the press is then placed at the event
        // itself.
        return korvane::test::makeMouseEvent (c, at, mods, down.x < 0.0f ? at : down);
    }

    template <typename T>
    static T* findNamed (juce::Component& root, const juce::String& name)
    {
        // Depth first. Type and name must both match, root itself is not tested, and no match
        // gives null.
        for (auto* child : root.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (child); t != nullptr && child->getName() == name)
                return t;

            if (auto* deeper = findNamed<T> (*child, name))
                return deeper;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order: the view, then the processor it refers to, then the
    // data root.
    korvane::test::ScopedDataRoot dataRoot;
    DunmoorAudioProcessor processor;
    std::unique_ptr<Dunmoor::Components::Sequencer> view;
};

} // namespace dunmoor_test
