/*
 * Drives the sequencer panel through its real components and checks it against the state behind
 * it: parameters, the pattern tree and the instance settings. The first tests use click positions
 * and named controls to check covers, reset and reopening. The later ones gather the controls by
 * walking the component tree, then check that they are bound, placed without overlap and linked to
 * their values in both directions. Many updates arrive through the message queue, so the tests
 * pump messages between a change and its check.
 */
#include "SequencerViewFixture.h"

#include "dunmoor/sequencer-view/SequencerWidgets.h"
#include "dunmoor/widgets/LoopIndicators.h"

namespace dunmoor_test
{
namespace
{
using namespace Dunmoor::Components;
using namespace Dunmoor::SequencerComponents;

class SequencerPanelTest : public SequencerViewTest
{
protected:
    // Climbs from the component towards the root and fails at the first hidden ancestor. The
    // root's own visibility isn't looked at.
    static bool shown (const juce::Component& c, const juce::Component& root)
    {
        for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    }

    /** The component that takes a click at this point of the panel. */
    juce::Component* hitAt (juce::Point<int> p) { return view->getComponentAt (p); }

    static bool within (const juce::Component* c, const juce::Component& ancestor)
    {
        return c != nullptr && (c == &ancestor || ancestor.isParentOf (c));
    }
};

TEST_F (SequencerPanelTest, ALockedSequencerIsCoveredFromTheStartAndOnlyThePadlockTakesClicks)
{
    // Set before the view opens, so the cover has to come from the stored setting and not from a
    // change seen later.
    instance().setProperty (Dunmoor::SettingsIds::seqLock, true, nullptr);
    auto& panel = openView();
    auto* overlay = findNamed<LockOverlay> (panel, "lock overlay");
    ASSERT_NE (overlay, nullptr);
    EXPECT_TRUE (overlay->isVisible());

    EXPECT_EQ (hitAt ({ 30, 30 }), overlay);                            // the mode buttons
    EXPECT_EQ (hitAt ({ 800, 300 }), overlay);                          // the step editor
    EXPECT_EQ (hitAt ({ 410, 34 })->getName(), juce::String ("seqLock"));   // the padlock stays on top
    EXPECT_TRUE (stage().sequencerLocked.load());
}

TEST_F (SequencerPanelTest, OnlySequencerModeLeavesControlsAndEditorUncovered)
{
    auto& panel = openView (1);
    auto* record = findNamed<Dunmoor::Components::ToggleButton> (panel, "SeqRecord");
    auto* arpProbability = findNamed<Dunmoor::Components::Slider> (panel, "SeqArpProbability");

    // Mode 1 covers both areas, mode 0 covers just the step editor and shows the arp rows, and
    // mode 2 covers neither.
    const struct { int mode; bool editorCovered; bool controlsCovered; bool arpRows; } cases[] {
        { 1, true, true, false }, { 0, true, false, true }, { 2, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setPlain ("SequencerArpSeqMode", (float) c.mode);
        korvane::test::pumpMessagesFor (10);

        // The two points probe the step editor and the controls on the left, and the name of the
        // component hit tells whether a cover lies on top.
        EXPECT_EQ (hitAt ({ 800, 300 })->getName() == "mode cover", c.editorCovered);
        EXPECT_EQ (hitAt ({ 30, 300 })->getName() == "mode cover", c.controlsCovered);
        EXPECT_EQ (arpProbability->isVisible(), c.arpRows);
        // The record button and the arp probability slider are never visible together: one shows
        // exactly when the other is hidden.
        EXPECT_EQ (record->isVisible(), ! c.arpRows);
    }
}

TEST_F (SequencerPanelTest, ResetReturnsEveryStepToItsDefaults)
{
    auto& panel = openView();
    for (int step = 1; step <= 16; ++step)
    {
        const auto s = juce::String (step);
        // Gives notes from 72 to 83, all in octave 6. Step 4 gets 76, and 76 / 12 is 6, the octave
        // checked below.
        tree().setProperty ("Note_" + s, 72 + step % 12, nullptr);
        tree().setProperty ("Accent_" + s, true, nullptr);
        tree().setProperty ("Velocity_" + s, 3.0, nullptr);
        tree().setProperty ("Macro2Value_" + s, 55.0, nullptr);
    }
    korvane::test::pumpMessagesFor (20);
    ASSERT_EQ (column (4).getOctaveSlider().getValue(), 6.0);
    // This length is held by the slider and not by the tree, so the reset has to restore it
    // separately. The 30 makes that visible.
    column (4).getNotes()[0]->getLengthSlider().rememberedLength = 30.0;

    // triggerClick delivers the click through the message queue, so nothing is reset until
    // messages are pumped.
    findNamed<Dunmoor::Components::Button> (panel, "SeqReset")->triggerClick();
    korvane::test::pumpMessagesFor (30);

    for (int step = 1; step <= 16; ++step)
    {
        SCOPED_TRACE (step);
        const auto s = juce::String (step);
        EXPECT_EQ (intAt ("Note_" + s), -1);
        EXPECT_EQ (numberAt ("GateLength_" + s), 100.0);
        EXPECT_FALSE ((bool) tree()[juce::Identifier ("Accent_" + s)]);
        EXPECT_EQ (numberAt ("Probability_" + s), 100.0);
        EXPECT_EQ (numberAt ("Velocity_" + s), 70.0);
        EXPECT_EQ (numberAt ("Macro2Value_" + s), 0.0);
        // The octave goes back to 4 even though the stored note is now -1, which gives no octave
        // of its own.
        EXPECT_EQ (column (step).getOctaveSlider().getValue(), 4.0);
    }
    EXPECT_EQ (column (4).getNotes()[0]->getLengthSlider().rememberedLength, 100.0);
}

TEST_F (SequencerPanelTest, AReopenedViewShowsTheStoredPattern)
{
    // 41 is 3 * 12 + 5, so the octave slider must read 3 and the key for semitone 5 must be
    // selected. The keys are listed from the highest down, which puts it at index 11 - 5 = 6.
    tree().setProperty ("Note_9", 41, nullptr);
    tree().setProperty ("Velocity_9", 12.0, nullptr);
    tree().setProperty ("StartPoint", 3, nullptr);
    openView();

    EXPECT_EQ (column (9).getOctaveSlider().getValue(), 3.0);
    EXPECT_TRUE (column (9).getNotes()[11 - 5]->isSelected());
    EXPECT_EQ (column (9).getVelocitySlider().getValue(), 12.0);
    EXPECT_EQ (findNamed<LoopIndicators> (*view, "StartPoint")->getStart(), 3);
}

//==============================================================================
// The component-tree walk: every control is bound, lies inside the panel, takes its clicks
// alone, follows its value both ways.

struct Control
{
    juce::Component* component;
    juce::String key;   // a parameter ID, a tree key or a command
};

// Gathers sliders, buttons, loop markers and note keys at any depth, leaving out step numbers. The
// key is the component's name up to its first space, or the whole name if it has none, so a
// control's name has to begin with the key it is bound to.
void collect (juce::Component& c, std::vector<Control>& out)
{
    for (auto* child : c.getChildren())
    {
        const auto key = child->getName().upToFirstOccurrenceOf (" ", false, false);

        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
            || dynamic_cast<LoopIndicators*> (child) != nullptr || dynamic_cast<Sequencer::Note*> (child) != nullptr)
            if (dynamic_cast<StepNumber*> (child) == nullptr)
                out.push_back ({ child, key });

        collect (*child, out);
    }
}

TEST_F (SequencerPanelTest, EveryControlIsBoundInsideAndAloneInBothViews)
{
    auto& panel = openView();
    const juce::StringArray commands { "SeqReset", "SeqMidi", "NoteRandomize", "GateLengthRandomize", "VelocityRandomize",
                                       "Macro1Randomize", "Macro2Randomize" };

    for (int shownView : { 0, 1 })
    {
        SCOPED_TRACE (shownView);
        instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, shownView, nullptr);
        korvane::test::pumpMessagesFor (5);

        std::vector<Control> controls;
        collect (panel, controls);
        // More than 192 controls are required, so the checks below can't pass on an almost empty
        // list.
        ASSERT_GT (controls.size(), 16u * 12u);

        // Holds pointers into controls, so that vector must not grow or be reordered while this
        // one is in use.
        std::vector<const Control*> visible;

        for (const auto& c : controls)
        {
            SCOPED_TRACE (c.component->getName());
            // A key counts as bound if it names a parameter, a property of the pattern tree or of
            // the instance settings, or a listed command.
            const bool bound = processor.getValueTreeStateRef().getParameter (c.key) != nullptr
                               || tree().hasProperty (c.key) || instance().hasProperty (c.key) || commands.contains (c.key)
                               || c.key.startsWith ("Octave_");   // the view's own key, kept in the pattern
            EXPECT_TRUE (bound);
            // A component's bounds are relative to its parent, so they are converted to panel
            // coordinates first. Controls of the hidden step view are checked here as well.
            EXPECT_TRUE (panel.getLocalBounds().contains (panel.getLocalArea (c.component->getParentComponent(), c.component->getBounds())));

            if (shown (*c.component, panel) && dynamic_cast<LoopIndicators*> (c.component) == nullptr)
                visible.push_back (&c);
        }

        // The loop markers' strip lies under the columns and takes only the clicks between them.
        for (size_t i = 0; i < visible.size(); ++i)
            for (size_t j = i + 1; j < visible.size(); ++j)
            {
                auto* a = visible[i]->component;
                auto* b = visible[j]->component;
                if (a->isParentOf (b) || b->isParentOf (a))
                    continue;

                const auto ra = panel.getLocalArea (a->getParentComponent(), a->getBounds());
                const auto rb = panel.getLocalArea (b->getParentComponent(), b->getBounds());
                EXPECT_FALSE (ra.intersects (rb)) << a->getName() << " overlaps " << b->getName();
            }
    }
}

TEST_F (SequencerPanelTest, DrivingAControlChangesItsValueAndAChangeOfTheValueMovesIt)
{
    auto& panel = openView();

    // Every slider of both step views.
    std::vector<Control> controls;
    instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, 1, nullptr);
    collect (panel, controls);
    int driven = 0;

    for (const auto& c : controls)
    {
        auto* slider = dynamic_cast<Dunmoor::Components::Slider*> (c.component);
        if (slider == nullptr)
            continue;

        SCOPED_TRACE (c.key);
        // Picks a value that is sure to differ from v, so that each step is a real change. With a
        // minimum of 0, a value of 70 gives 1, and a value of 1 gives 2.
        const auto other = [&] (double v) { return v == slider->getMinimum() + 1.0 ? slider->getMinimum() + 2.0 : slider->getMinimum() + 1.0; };

        // A slider with a parameter is checked against the parameter's plain value, within a float
        // tolerance; one without is checked for an exact match with the tree property named by its
        // key.
        if (auto* p = slider->getParameter())
        {
            slider->setValue (other (slider->getValue()), juce::sendNotificationSync);
            EXPECT_NEAR (plain (p->paramID), (float) slider->getValue(), 1e-3f);

            setPlain (p->paramID, (float) slider->getMaximum());
            korvane::test::pumpMessagesFor (2);
            EXPECT_NEAR (slider->getValue(), slider->getMaximum(), 1e-3);
        }
        else
        {
            const auto target = other (slider->getValue());
            slider->setValue (target, juce::sendNotificationSync);
            korvane::test::pumpMessagesFor (1);
            EXPECT_EQ (numberAt (c.key), target);

            // Differs from the value just written, so a slider that ignored the tree would still
            // show the old one and fail.
            const auto fromTree = other (target);
            tree().setProperty (juce::Identifier (c.key), fromTree, nullptr);
            korvane::test::pumpMessagesFor (2);
            EXPECT_EQ (slider->getValue(), fromTree);
        }
        ++driven;
    }
    // More than 96 sliders must have been driven, so the loop can't pass by skipping them.
    EXPECT_GT (driven, 16 * 6);

    // Buttons: the record toggle, a step's slide, the padlock.
    auto* record = findNamed<Dunmoor::Components::ToggleButton> (panel, "SeqRecord");
    record->triggerClick();
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (plain ("SeqRecord"), 1.0f);
    setPlain ("SeqRecord", 0.0f);
    korvane::test::pumpMessagesFor (10);
    EXPECT_FALSE (record->getToggleState());

    auto* slide = findNamed<GroupButton> (panel, "Slide_12");
    slide->triggerClick();
    korvane::test::pumpMessagesFor (10);
    EXPECT_TRUE ((bool) tree()["Slide_12"]);
    tree().setProperty ("Slide_12", false, nullptr);
    // No messages are pumped after the property changes, so the button has to follow the tree
    // within the setProperty call itself.
    EXPECT_FALSE (slide->getToggleState());

    auto* padlock = findNamed<Dunmoor::Components::ToggleButton> (panel, "seqLock");
    padlock->triggerClick();
    korvane::test::pumpMessagesFor (10);
    // The lock is stored in the instance settings, not in the pattern tree like the slide above.
    EXPECT_TRUE ((bool) instance()[Dunmoor::SettingsIds::seqLock]);
}

} // namespace
} // namespace dunmoor_test
